// The tester's cheats, as both sides speak them: grant or take a currency, run a currency through a grant and a
// payment that cancel out, add experience, finish every construction site of the map and give a train.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "model/common/empty_request.h"
#include "model/construction/construction_messages.h"
#include "model/currency/currency.h"
#include "model/level/player_level.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

inline constexpr std::string_view DebugCurrencyDefinitionNotFound = "Currency definition not found";
inline constexpr std::string_view DebugNotEnoughCapacity = "Not Enough Capacity";

struct ProceedCurrencyTransactionRequest {
  // True takes the amount away, false grants it.
  bool IsPayment = false;
  CurrencyTransactionDefinition Transaction;
};
BOOST_DESCRIBE_STRUCT(ProceedCurrencyTransactionRequest, (), (IsPayment, Transaction))

using ProceedCurrencyTransactionResult = Result;

struct ProceedExperienceRequest {
  std::int32_t ExperienceAmount = 0;
};
BOOST_DESCRIBE_STRUCT(ProceedExperienceRequest, (), (ExperienceAmount))

struct [[nodiscard]] ProceedExperienceResult : Result {
  // The player's level record after the grant.
  std::shared_ptr<Lumex::PlayerLevel> PlayerLevel;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ProceedExperienceResult, (Result), (PlayerLevel))

using UnlockAllRequest = EmptyRequest;

struct [[nodiscard]] UnlockAllResult : Result {
  // One answer per site that was completed, in the map's order; a site's own refusal travels inside its answer.
  std::vector<ConstructionCompleteResult> ConstructionResults;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(UnlockAllResult, (Result), (ConstructionResults))

struct AddTrainRequest {
  Selection<Lumex::TrainDefinition> TrainDefinition;
};
BOOST_DESCRIBE_STRUCT(AddTrainRequest, (), (TrainDefinition))

struct [[nodiscard]] AddTrainResult : Result {
  std::vector<TrainReceiveResult> TrainReceiveResults;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(AddTrainResult, (Result), (TrainReceiveResults))

struct DebugActions : ServiceActions<9> {
  static constexpr Action<ProceedCurrencyTransactionRequest, ProceedCurrencyTransactionResult>
      ProceedCurrencyTransaction{1};
  static constexpr Action<ProceedCurrencyTransactionRequest, ProceedCurrencyTransactionResult>
      ProceedFakeCurrencyTransaction{2};
  static constexpr Action<ProceedExperienceRequest, ProceedExperienceResult> ProceedFakeExperience{3};
  static constexpr Action<UnlockAllRequest, UnlockAllResult> UnlockAll{4};
  static constexpr Action<AddTrainRequest, AddTrainResult> AddTrain{5};
};

}  // namespace Tavrin::Lumex

// What the gacha chest client and service say to each other.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/text_with.h"
#include "model/reward/gatcha_chest.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

namespace GatchaChestTexts {
// Claims from the chest screen carry this cause, followed by the chest definition's name.
inline constexpr std::string_view ClaimCausePrefix = "Gatcha_";

inline constexpr TextWith<Id> NotFound{"Gatcha chest with id {} was not found"};
inline constexpr TextWith<Id> NoChestsOf{"Gatcha chests of user {} could not be loaded"};
}  // namespace GatchaChestTexts

using LoadGatchaChestRequest = EmptyRequest;

struct [[nodiscard]] LoadGatchaChestResult : Result {
  // A list, under a singular name.
  std::vector<std::shared_ptr<Lumex::GatchaChest>> GatchaChest;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadGatchaChestResult, (Result), (GatchaChest))

struct ClaimGatchaChestRequest {
  Id GatchaChestId = 0;
};
BOOST_DESCRIBE_STRUCT(ClaimGatchaChestRequest, (), (GatchaChestId))

struct [[nodiscard]] ClaimGatchaChestResult : Result {
  Lumex::Reward Reward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimGatchaChestResult, (Result), (Reward))

struct GatchaChestActions : ServiceActions<17> {
  static constexpr Action<LoadGatchaChestRequest, LoadGatchaChestResult> LoadGatchaChests{1};
  static constexpr Action<ClaimGatchaChestRequest, ClaimGatchaChestResult> ClaimGatchaChest{2};
};

}  // namespace Tavrin::Lumex

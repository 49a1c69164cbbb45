// What the mine client and the mine service say to each other: ids, requests, results and the texts of refusals.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/answer_fields.h"
#include "framework/protocol/records.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/mine/mine.h"
#include "model/mine/mine_toasts.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

namespace MineTexts {
using MineToasts::CurrencyDefinitionNotFound;
using MineToasts::DefinitionNotFound;
using MineToasts::NotFound;
// Also the answer to an upgrade beyond the last level row.
using MineToasts::AlreadyUnlocked;
// A key under the mine's toasts, like the names taken from `MineToasts`; the `TextWith` texts
// below are whole sentences with a place for one value.
inline constexpr std::string_view NotEnoughResource = "UI/Toasts/Mine/NotEnoughResource";
// A replenish that would add nothing.
inline constexpr std::string_view AlreadyFull = "UI/Toasts/Mine/AlreadyFull";
inline constexpr std::string_view ReplenishAdPlacement = "RV_Replenish_Mine";

inline constexpr TextWith<Id> MineNotFound{"Mine with id {} was not found"};
inline constexpr TextWith<Id> MineDefinitionNotFound{"Mine Definition with id {} was not found"};
using WarehouseTexts::FullWarehouse;
// Filled with the train's name, where the neighbouring texts take an id.
inline constexpr TextWith<std::string_view> AlreadyFinishedAssignment{"{} already finished assignment"};
using Lumex::NoAssigneeData;
inline constexpr TextWith<Id> NotAMineTrip{"Train with id {} is not on a trip to a mine"};
}  // namespace MineTexts

using LoadMinesRequest = EmptyRequest;

struct MineCreateAssignmentRequest {
  Id TrainId = 0;
  Id MineId = 0;
};
// Boost.Describe sees just the members listed here, so a field added to the struct has to be added
// to this list as well, or code that walks the description misses it.
BOOST_DESCRIBE_STRUCT(MineCreateAssignmentRequest, (), (TrainId, MineId))

struct MineClaimAssignmentRequest {
  Id TrainId = 0;
  // Finish now.
  bool Speedup = false;
  // Finished by a rewarded video instead of a payment; read only with `Speedup`.
  bool IsVideoAd = false;
};
BOOST_DESCRIBE_STRUCT(MineClaimAssignmentRequest, (), (TrainId, Speedup, IsVideoAd))

// An action on one mine.
struct MineRequest {
  // Three requests below are aliases of this one type, so a field added here reaches claiming all,
  // unlocking and upgrading alike, and functions cannot be overloaded on them.
  Id MineId = 0;
};
BOOST_DESCRIBE_STRUCT(MineRequest, (), (MineId))
using MineClaimAllAssignmentsRequest = MineRequest;
using MineUnlockRequest = MineRequest;
using MineUpgradeRequest = MineRequest;

struct MineClaimAllTrainsAssignmentsRequest {
  // Names trains and no mine; the mine of each train has its place in that train's entry of
  // `TrainResults`.
  std::vector<Id> TrainIds;
};
BOOST_DESCRIBE_STRUCT(MineClaimAllTrainsAssignmentsRequest, (), (TrainIds))

struct MineReplenishRequest {
  Id MineId = 0;
  // Paid by a rewarded video instead of currency.
  bool IsVideo = false;
};
BOOST_DESCRIBE_STRUCT(MineReplenishRequest, (), (MineId, IsVideo))

struct [[nodiscard]] LoadMinesResult : Result {
  std::vector<std::shared_ptr<Mine>> Mines;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadMinesResult, (Result), (Mines))

struct [[nodiscard]] MineCreateAssignmentResult : Result {
  // Stays empty in a result built by the inherited constructors alone, which set no field of this
  // struct.
  std::optional<Lumex::Assignment> Assignment;
  // The mine's stock and production clock after the send.
  std::int32_t LastAmount = 0;
  // `LastAmount` holds as of this moment, so a copy of the mine takes both together: new stock
  // with an old clock would make `SettleMine` count the same steps twice.
  DateTime LastIncrementation;
  Lumex::DispatcherAssignmentRequest DispatcherAssignmentRequest;
  CurrencyTransactionDefinition BattlePassReward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(MineCreateAssignmentResult, (Result),
                      (Assignment, LastAmount, LastIncrementation, DispatcherAssignmentRequest, BattlePassReward))
inline auto RequiredAnswerFields(const MineCreateAssignmentResult& /*answer*/) {
  // Returns pointers to members, not values, so the argument only selects the overload. The stock
  // and the clock are not listed.
  return std::tuple{&MineCreateAssignmentResult::Assignment};
}

// Answers the claim of one train and also forms each entry of
// `MineClaimAllTrainsAssignmentResult`, so a field added here travels in both.
struct [[nodiscard]] MineClaimAssignmentResult : ClaimAssignmentResult {
  // Written `Lumex::Train` because the member itself takes the name `Train` inside the struct; the
  // same holds for `Mine`. Both are null until set.
  std::shared_ptr<Lumex::Train> Train;
  std::shared_ptr<Lumex::Mine> Mine;
  StatisticChangeData StatisticsChange;
  // Empty unless the claim paid to finish early.
  SpeedupResult SpeedupPrice;
  Lumex::DispatcherReleaseRequest DispatcherReleaseRequest;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(MineClaimAssignmentResult, (ClaimAssignmentResult),
                      (Train, Mine, StatisticsChange, SpeedupPrice, DispatcherReleaseRequest))

struct [[nodiscard]] MineClaimAllAssignmentsResult : ClaimAllTripsResult {
  std::shared_ptr<Lumex::Mine> Mine;

  using ClaimAllTripsResult::ClaimAllTripsResult;
};
BOOST_DESCRIBE_STRUCT(MineClaimAllAssignmentsResult, (ClaimAllTripsResult), (Mine))

using MineUnlockResult = Result;

// Carries an error of its own only when the dispatching centre cannot be found; each train's fate is in its result.
struct [[nodiscard]] MineClaimAllTrainsAssignmentResult : ClaimAssignmentResult {
  std::vector<MineClaimAssignmentResult> TrainResults;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(MineClaimAllTrainsAssignmentResult, (ClaimAssignmentResult), (TrainResults))

struct [[nodiscard]] MineUpgradeResult : Result {
  // Starts at 0, below the 1 a mine starts with. An upgrade answers with these three values and
  // not with the mine, so a copy elsewhere is brought up to date field by field.
  std::int32_t Level = 0;
  std::int32_t LastAmount = 0;
  DateTime LastIncrementation;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(MineUpgradeResult, (Result), (Level, LastAmount, LastIncrementation))

struct [[nodiscard]] MineReplenishResult : Result {
  std::shared_ptr<Lumex::Mine> Mine;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(MineReplenishResult, (Result), (Mine))
inline auto RequiredAnswerFields(const MineReplenishResult& /*answer*/) {
  return std::tuple{&MineReplenishResult::Mine};
}

// Ties each request type to its result type under a number of its own, 1 to 8. Claiming all,
// unlocking and upgrading share one request type, so the request alone does not tell them apart.
struct MineActions : ServiceActions<3> {
  static constexpr Action<LoadMinesRequest, LoadMinesResult> LoadMines{1};
  static constexpr Action<MineCreateAssignmentRequest, MineCreateAssignmentResult> CreateAssignment{2};
  static constexpr Action<MineClaimAssignmentRequest, MineClaimAssignmentResult> ClaimAssignment{3};
  static constexpr Action<MineClaimAllAssignmentsRequest, MineClaimAllAssignmentsResult> ClaimAllAssignments{4};
  // Answers with a bare `Result`, so no level, stock or mine comes back on success.
  static constexpr Action<MineUnlockRequest, MineUnlockResult> Unlock{5};
  static constexpr Action<MineClaimAllTrainsAssignmentsRequest, MineClaimAllTrainsAssignmentResult>
      ClaimAllTrainsAssignments{6};
  static constexpr Action<MineUpgradeRequest, MineUpgradeResult> Upgrade{7};
  static constexpr Action<MineReplenishRequest, MineReplenishResult> Replenish{8};
};

}  // namespace Tavrin::Lumex

// A long-distance destination stands on a map and has a level; each level opens train slots. A free slot shows a
// queue of rewards rolled in advance, each valid until its expiry; a train sent to the slot earns the current one,
// which then never expires until the train is claimed. Records, definitions, messages and the queue rules that both
// the server and the client run.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/assignment/trip.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

struct LongDistanceDestination {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Tavrin::Id MapId = 0;
  Tavrin::Id DefinitionId = 0;
  // 1 when created; one more per upgrade.
  std::int32_t CurrentLevel = 0;

  friend bool operator==(const LongDistanceDestination&, const LongDistanceDestination&) = default;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestination, (), (Id, UserId, MapId, DefinitionId, CurrentLevel))

struct LongDistanceDestinationSlotReward {
  // The last moment at which the entry can still be earned.
  DateTime Expiration;
  std::vector<RewardTable> CommonRewards;
  // Shown only; a trip never pays it.
  std::optional<RewardTable> PremiumReward;

  // The moment itself has not expired.
  bool HasExpired(DateTime now) const { return Expiration < now; }

  friend bool operator==(const LongDistanceDestinationSlotReward&, const LongDistanceDestinationSlotReward&) = default;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlotReward, (), (Expiration, CommonRewards, PremiumReward))

struct LongDistanceDestinationSlot {
  static constexpr std::string_view DestinationType = "LongDistanceDestination";

  Tavrin::Id Id = 0;
  // The train sent here and its trip; empty while the slot is free.
  Assignments Assignment;
  Tavrin::Id DefinitionId = 0;
  Tavrin::Id LongDistanceDestinationId = 0;
  Tavrin::Id UserId = 0;
  // A free slot's queue, by expiry; a slot under way holds the one reward of its trip, which never expires.
  std::vector<LongDistanceDestinationSlotReward> RewardSlots;

  bool IsUnderWay() const { return !Assignment.empty(); }

  friend bool operator==(const LongDistanceDestinationSlot&, const LongDistanceDestinationSlot&) = default;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlot, (),
                      (Id, Assignment, DefinitionId, LongDistanceDestinationId, UserId, RewardSlots))

struct TrainAssignmentRequirementDefinition {
  std::int16_t MinimumTrainLevel = 0;
};
BOOST_DESCRIBE_STRUCT(TrainAssignmentRequirementDefinition, (), (MinimumTrainLevel))

struct LongDistanceDestinationSlotDefinitionSelection {
  Tavrin::Id DefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlotDefinitionSelection, (), (DefinitionId))

struct LongDistanceDestinationLevelDefinition {
  std::int32_t Level = 0;
  std::int32_t TrainSlots = 0;
  // How many of the current reward's common tables a trip started at this level pays.
  std::int32_t RewardSlots = 0;
  float TaskTimeMultiplier = 1;
  // The price of reaching this level.
  Price UpgradePrice;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationLevelDefinition, (),
                      (Level, TrainSlots, RewardSlots, TaskTimeMultiplier, UpgradePrice))

struct LongDistanceDestinationDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  // Authored; no rule reads it.
  std::int32_t DefaultTransportTime = 0;
  Lumex::TrainAssignmentRequirementDefinition TrainAssignmentRequirementDefinition;
  // Found by `Level`, not by position.
  std::vector<LongDistanceDestinationLevelDefinition> LevelDefinitions;
  // Slot i is made from entry i.
  std::vector<LongDistanceDestinationSlotDefinitionSelection> SlotDefinitionIds;

  // The first row of that level; null when there is none.
  const LongDistanceDestinationLevelDefinition* LevelRow(std::int64_t level) const;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationDefinition, (),
                      (Id, Name, Asset2DKey, DefaultTransportTime, TrainAssignmentRequirementDefinition,
                       LevelDefinitions, SlotDefinitionIds))

struct LongDistanceDestinationSlotRewardDefinition {
  // Spacing of the queue's expiry times.
  std::int32_t ExpirationInMinutes = 1440;
  std::vector<Selection<RewardTableDefinition>> CommonRewardTableIds;
  Selection<RewardTableDefinition> PremiumRewardTableId;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlotRewardDefinition, (),
                      (ExpirationInMinutes, CommonRewardTableIds, PremiumRewardTableId))

struct LongDistanceDestinationSlotDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  LongDistanceDestinationSlotRewardDefinition RewardDefinition;
  float OnRailsTime = 5;
  float SumTime = 15;
  // The length of a free slot's queue.
  std::int16_t PregeneratedRewardsAmount = 3;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationSlotDefinition, (),
                      (Id, Name, RewardDefinition, OnRailsTime, SumTime, PregeneratedRewardsAmount))

// The reward a train sent now would earn: a slot under way answers its one entry, a free slot the earliest entry that
// has not expired (equal expiries keep their order). Null when there is none.
const LongDistanceDestinationSlotReward* GetCurrentSlotReward(const LongDistanceDestinationSlot& slot, DateTime now);
LongDistanceDestinationSlotReward* GetCurrentSlotReward(LongDistanceDestinationSlot& slot, DateTime now);

// Drops the expired entries of a free slot, keeping the order of the others; a slot under way is left alone.
void RemoveExpiredRewards(LongDistanceDestinationSlot& slot, DateTime now);

// What a trip pays: the rows of the entry's first `count` common tables, under the first table's reward info.
RewardTable GetRewardTableByLevel(const LongDistanceDestinationSlotReward& entry, std::int32_t count);

// Fixes the entry as the trip's reward: it never expires and is the slot's only one.
void KeepOnlyTripReward(LongDistanceDestinationSlot& slot, LongDistanceDestinationSlotReward entry);

namespace LongDistanceTexts {
inline constexpr std::string_view MaximumLevel = "Cannot upgrade the LDD, because it is on maximum level";
inline constexpr std::string_view NoNewLevels = "There are no new levels to upgrade to";
inline constexpr std::string_view RewardSource = "long_distance_reward";
inline constexpr TextWith<Id> TrainOnMission{"Train with id {} is already on mission sir!"};
inline constexpr TextWith<Id> SlotCantBeFound{"TrainSlot with id {} cant be found"};
inline constexpr TextWith<Id> SlotHasAssignment{"Long distance slot with id {} already has an assignment"};
inline constexpr TextWith<Id> SlotDefinitionCantBeFound{"LDD Slot Definition with id {} cant be found"};
inline constexpr TextWith<Id> DestinationCantBeFound{"LDD with id {} cant be found"};
inline constexpr TextWith<Id> DefinitionCantBeFound{"LDD Definition with id {} cant be found"};
inline constexpr TextWith<std::int64_t, Id> LevelRowCantBeFound{
    "LevelDefinition for Level [{}] for LDD with ID {} cant be found"};
inline constexpr TextWith<Id> TrainDefinitionCantBeFound{"Train Definition with id {} cant be found"};
inline constexpr TextWith<Id> ClaimSlotNotFound{"LongDistanceDestinationSlot with id {} was not found"};
inline constexpr TextWith<Id> ClaimSlotDefinitionNotFound{
    "LongDistanceDestinationSlotDefinition with id {} was not found"};
inline constexpr TextWith<std::int64_t, Id> LevelDefinitionNotFound{
    "Level Definition of Level [{}] for LDD Definition with ID {} could not be found."};
inline constexpr TextWith<Id> NoCurrentReward{"Long distance slot with id {} has no reward to earn"};
inline constexpr TextWith<Id> NotOnThisSlot{"Train with id {} is not on a long-distance trip"};
inline constexpr TextWith<Id> SlotNotOnApiLevel{"ldd slot with id {} was not found on api level"};
}  // namespace LongDistanceTexts

using LoadRequest = EmptyRequest;

struct CreateLDDAssignmentRequest {
  Id TrainId = 0;
  Id SlotId = 0;
};
BOOST_DESCRIBE_STRUCT(CreateLDDAssignmentRequest, (), (TrainId, SlotId))

using ClaimRewardRequest = TrainRequest;

// An action on one long-distance destination.
struct LongDistanceDestinationRequest {
  Id LongDistanceDestinationId = 0;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationRequest, (), (LongDistanceDestinationId))
using UpgradeLDDLevelRequest = LongDistanceDestinationRequest;
using CheckStateRequest = LongDistanceDestinationRequest;

struct RefreshRewardsRequest {
  std::vector<Id> SlotIds;
};
BOOST_DESCRIBE_STRUCT(RefreshRewardsRequest, (), (SlotIds))

struct [[nodiscard]] CheckStateResult : Result {
  bool IsLocked = false;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(CheckStateResult, (Result), (IsLocked))

struct [[nodiscard]] LoadResult : Result {
  std::vector<std::shared_ptr<LongDistanceDestination>> Destinations;
  std::vector<std::shared_ptr<LongDistanceDestinationSlot>> Slots;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadResult, (Result), (Destinations, Slots))

struct [[nodiscard]] CreateLDDAssignmentResult : Result {
  Lumex::Assignment Assignment;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(CreateLDDAssignmentResult, (Result), (Assignment))

struct [[nodiscard]] LongDistanceDestinationClaimAssignmentResult : ClaimAssignmentResult {
  std::shared_ptr<LongDistanceDestinationSlot> DestinationSlot;
  std::shared_ptr<Lumex::Train> Train;
  std::optional<Lumex::Reward> Reward;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(LongDistanceDestinationClaimAssignmentResult, (ClaimAssignmentResult),
                      (DestinationSlot, Train, Reward))

struct [[nodiscard]] UpgradeLDDLevelResult : Result {
  // The slots the upgrade opened; none when it opened none.
  std::optional<std::vector<std::shared_ptr<LongDistanceDestinationSlot>>> Slots;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(UpgradeLDDLevelResult, (Result), (Slots))

struct [[nodiscard]] RefreshRewardsResult : Result {
  std::vector<std::shared_ptr<LongDistanceDestinationSlot>> Slots;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(RefreshRewardsResult, (Result), (Slots))

struct LongDistanceActions : ServiceActions<16> {
  static constexpr Action<LoadRequest, LoadResult> Load{1};
  static constexpr Action<CreateLDDAssignmentRequest, CreateLDDAssignmentResult> CreateAssignment{2};
  static constexpr Action<ClaimRewardRequest, LongDistanceDestinationClaimAssignmentResult> ClaimAssignment{3};
  // Reserved: the service has no action under these ids.
  static constexpr Action<CheckStateRequest, CheckStateResult> CheckState{5};
  static constexpr Action<UpgradeLDDLevelRequest, UpgradeLDDLevelResult> UpgradeLevel{6};
  static constexpr std::uint8_t SelectDestination = 7;
  static constexpr Action<RefreshRewardsRequest, RefreshRewardsResult> RefreshRewards{8};
};

}  // namespace Tavrin::Lumex

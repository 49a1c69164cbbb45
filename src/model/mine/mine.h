// A mine yields one resource by whole production steps of its level, up to a capacity. Nothing ticks it: the record
// keeps the units lying there and the moment up to which production was counted, and `SettleMine` brings both up to
// date whenever the true figure is needed. Server and client run the same rules on their copies.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/map/spawn_info.h"
#include "model/statistics/statistic.h"

namespace Tavrin::Lumex {

struct MineDefinition;
struct StarLevelDefinition;
struct Warehouse;

struct MineLevelDefinition {
  std::int32_t Level = 1;
  // The price of reaching this level.
  CurrencyTransactionDefinition BuyPrice = MakeTransaction(10, 10);
  // Seconds per production step; positive in every valid row.
  std::int32_t ResourceReplenishTime = 10;
  // Units per completed step.
  std::int32_t ResourceReplenishAmount = 10;
  // The most units that can lie at the mine.
  std::int32_t ResourceCapacity = 100;
  // Units one replenish adds.
  std::int32_t ResourceInstantReplenishAmount = 30;
};
BOOST_DESCRIBE_STRUCT(MineLevelDefinition, (),
                      (Level, BuyPrice, ResourceReplenishTime, ResourceReplenishAmount, ResourceCapacity,
                       ResourceInstantReplenishAmount))

// Journey times that apply once the onboarding step `StepId` is completed.
struct MineOnboardingTimeDefinition {
  float OnRailsTime = 0;
  float SumTime = 0;
  Id StepId = 0;
};
BOOST_DESCRIBE_STRUCT(MineOnboardingTimeDefinition, (), (OnRailsTime, SumTime, StepId))

struct MineDefinition {
  Tavrin::Id Id = 0;
  std::int32_t MaxLevel = 1;
  std::vector<MineLevelDefinition> Levels;
  // The resource the mine yields.
  Selection<CurrencyDefinition> CurrencyDefinitionId;
  // Attached to every cargo grant.
  std::vector<Tavrin::Id> StatisticDefinitionIds;
  std::string Asset3DKey;
  Asset2DKeyDefinition Asset2DKeyDefinitionPinPoint;
  Asset2DKeyDefinition Asset2DKeyDefinitionThumbnail;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  // Also the sub-cause of its currency changes.
  std::string Name;
  // Empty: the mine is placed unlocked.
  Price UnlockPrice;
  Price ReplenishPrice;
  // Percent of the level's capacity at or below which the screen offers a replenish.
  float ReplenishScreenThreshold = 50;
  float OnRailsTime = 4;
  float SumTime = 10;
  std::string AudioKey;
  std::string ProgressionDescriptionKey;
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;
  std::vector<MineOnboardingTimeDefinition> OnboardingTimes;

  const MineLevelDefinition* LevelRow(std::int64_t level) const;
};
BOOST_DESCRIBE_STRUCT(MineDefinition, (),
                      (Id, MaxLevel, Levels, CurrencyDefinitionId, StatisticDefinitionIds, Asset3DKey,
                       Asset2DKeyDefinitionPinPoint, Asset2DKeyDefinitionThumbnail, Asset2DSmallSnapshotAddressableKey,
                       Asset2DLargeSnapshotAddressableKey, Name, UnlockPrice, ReplenishPrice, ReplenishScreenThreshold,
                       OnRailsTime, SumTime, AudioKey, ProgressionDescriptionKey, AdWatchStatistic, OnboardingTimes))

struct Mine {
  static constexpr std::string_view DestinationType = "Mine";

  Tavrin::Id Id = 0;
  std::int32_t Level = 1;
  bool Unlocked = false;
  Selection<MineDefinition> Definition;
  Tavrin::Id MapId = 0;
  Tavrin::Id ContinentId = 0;
  Lumex::SpawnInfo SpawnInfo;
  // The minimum value: production has never been counted.
  DateTime LastIncrementation;
  // Units lying at the mine, as of `LastIncrementation`.
  std::int32_t LastAmount = 0;
  // The trains assigned here, by train id.
  Assignments Assignment;
  // Seconds one way on the rails, and for the whole trip.
  float OnRailsTime = 4;
  float SumTime = 10;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }

  friend bool operator==(const Mine&, const Mine&) = default;
};
BOOST_DESCRIBE_STRUCT(Mine, (),
                      (Id, Level, Unlocked, Definition, MapId, ContinentId, SpawnInfo, LastIncrementation, LastAmount,
                       Assignment, OnRailsTime, SumTime))

// Adds the whole steps completed since `LastIncrementation`; the part of a step already run carries over. A full mine
// stops and restarts its step clock from the moment it is found full. A mine never counted starts counting now.
void SettleMine(Mine& mine, const MineLevelDefinition& level, DateTime now);

// How far the current step has run.
TimeSpan StepProgress(const Mine& mine, const MineLevelDefinition& level, DateTime now);

// Settles, then adds one replenish up to the capacity and restarts the step clock. Stock above the capacity is kept.
void ReplenishMine(Mine& mine, const MineLevelDefinition& level, DateTime now);

// The units a replenish would add at that moment: none to a full mine, which is then not worth paying for.
std::int32_t ReplenishGain(const Mine& mine, const MineLevelDefinition& level, DateTime now);

// The journey times of the last onboarding row reached by `stepId`; a mine with none keeps its own.
void ApplyOnboardingTimes(Mine& mine, const MineDefinition& definition, Id stepId);

// What a train takes from a settled mine: the least of the stock there, the train's cargo and the room left in the
// warehouse, and never less than nothing. Shared by the send and by the screen that previews it.
std::int32_t MineCargo(const Mine& settled, const StarLevelDefinition& trainLevel, const Warehouse& warehouse,
                       std::int32_t capacityBonus);

// Battle-pass points of a send: half the cargo, halves to the even neighbour.
std::int32_t BattlePassPointsFor(std::int32_t cargo);

inline constexpr Id BattlePassPointsCurrencyId = 66;

}  // namespace Tavrin::Lumex

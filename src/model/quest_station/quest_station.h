// A quest station: a quest giver on the map who asks for an ordered list of deliveries, each a number of units of one
// currency brought by train, and pays a reward for each finished task. After the last task the station repeats it
// for ever, or is completed for good.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/selection.h"
#include "model/map/spawn_info.h"
#include "model/quest_station/delivery_task.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

using CurrentQuestTask = DeliveryTask;

struct QuestStationTaskDefinition {
  std::string Name;
  Selection<CurrencyDefinition> CurrencyDefinitionId;
  std::int32_t Amount = 0;
  std::string DescriptionKey;
  RewardTableDefinition Reward;
  // Seconds one way on the rails, and for the whole trip.
  float OnRailsTime = 0;
  float SumTime = 0;
  // Seconds that one watched video takes off a travelling train's trip.
  float RvSpeedUpTime = 0;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }
};
BOOST_DESCRIBE_STRUCT(QuestStationTaskDefinition, (),
                      (Name, CurrencyDefinitionId, Amount, DescriptionKey, Reward, OnRailsTime, SumTime, RvSpeedUpTime))

struct QuestStationDefinition {
  Tavrin::Id Id = 0;
  std::string Asset3DKey;
  // Also the sub-category of the station's currency changes and analytics.
  std::string Name;
  std::string NpcNameKey;
  std::string DestinationNameKey;
  std::optional<std::string> Small2DAssetKey;
  std::optional<std::string> Large2DAssetKey;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  Asset3DKeyDefinition Asset3DAnimationAddressableKey;
  Asset2DKeyDefinition AvatarPin;
  std::vector<QuestStationTaskDefinition> TaskDefinitions;
  // After the last task is claimed it starts again, and the station is never completed.
  bool RepeatLast = false;
  std::string ProgressDescriptionKey;
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;
  // A main quest, so marked in the quest log.
  bool MainConstructionType = false;
  std::vector<Selection<TrainRarityDefinition>> RarityDefinitions;

  // Null past the end of the list.
  const QuestStationTaskDefinition* Task(std::int64_t index) const;
};
BOOST_DESCRIBE_STRUCT(QuestStationDefinition, (),
                      (Id, Asset3DKey, Name, NpcNameKey, DestinationNameKey, Small2DAssetKey, Large2DAssetKey,
                       Asset2DSmallSnapshotAddressableKey, Asset2DLargeSnapshotAddressableKey,
                       Asset3DAnimationAddressableKey, AvatarPin, TaskDefinitions, RepeatLast, ProgressDescriptionKey,
                       AdWatchStatistic, MainConstructionType, RarityDefinitions))

struct QuestStation {
  static constexpr std::string_view DestinationType = "QuestStation";

  Tavrin::Id Id = 0;
  Selection<QuestStationDefinition> DefinitionId;
  Tavrin::Id MapId = 0;
  Tavrin::Id ContinentId = 0;
  // None once the station is completed.
  std::optional<Lumex::CurrentQuestTask> CurrentQuestTask;
  Lumex::SpawnInfo SpawnInfo;
  bool IsCompleted = false;
  // The trains travelling for the station, each with its cargo as the trip's load.
  Assignments Assignment;

  friend bool operator==(const QuestStation&, const QuestStation&) = default;
};
BOOST_DESCRIBE_STRUCT(QuestStation, (),
                      (Id, DefinitionId, MapId, ContinentId, CurrentQuestTask, SpawnInfo, IsCompleted, Assignment))

namespace QuestStationConstants {
inline constexpr std::int32_t AllQuestsCompleted = -1;
inline constexpr std::int32_t StationWasVisited = 1;
inline constexpr std::int32_t StationWasNotVisited = 0;
inline constexpr std::string_view TextInstantReturn = "UI/InstantReturn";
inline constexpr std::string_view TextShortenTime = "UI/ShortenTime";
// The first part of a claimed reward's source, "{0}_{1}_{2}" with the station's name and the task's index.
inline constexpr std::string_view CLAIM_REWARD_SOURCE = "quest_station_completed";
// Shown on the video speed-up button; the rule itself takes off the task's own `RvSpeedUpTime`.
inline constexpr TimeSpan SpeedupTime = TimeSpan::FromMinutes(10);
}  // namespace QuestStationConstants

// The task in hand, or null for a completed station.
const QuestStationTaskDefinition* CurrentTaskOf(const QuestStation& station, const QuestStationDefinition& definition);
// Books the arrived trips of the station's task; a station without a task has delivered nothing.
std::int32_t GetCurrentTaskProgress(QuestStation& station, DateTime now);
std::int32_t GetTaskAssignmentProgress(const QuestStation& station, DateTime now);
void IncreaseTaskProgress(QuestStation& station, Id trainId);
// "QuestStation_{0}_WasVisited", the device's flag that the player has opened the station.
std::string GetVisitedKey(const QuestStation& station);

// Battle-pass points of a send to a station: two per unit carried.
std::int32_t QuestStationBattlePassPoints(std::int32_t fill);

}  // namespace Tavrin::Lumex

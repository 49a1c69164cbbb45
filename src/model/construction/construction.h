// A construction site: a map destination that trains supply with one resource per stage. A finished stage pays its
// reward once the player completes it; after the last stage the site is completed for good and becomes the
// destination its definition names, or opens a mini-zone.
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

using CurrentConstructionTask = DeliveryTask;

struct ConstructionTaskDefinition {
  std::string Name;
  // Units of the resource to deliver for the stage.
  std::int32_t Amount = 0;
  Selection<CurrencyDefinition> CurrencyDefinitionId;
  std::string DescriptionKey;
  // Kept as authored; the stage's cut scene comes from the site's stage components.
  std::string CutsceneTimelineAssetKey;
  // Paid when the stage is completed.
  std::optional<RewardTableDefinition> Reward;
  // Paid after a rewarded video for the stage.
  std::optional<RewardTableDefinition> VideoAdReward;
  float OnRailsTime = 0;
  float SumTime = 0;
  // Kept as authored.
  bool KeepScreenOpenAfterReward = false;

  TripTimes Times() const { return {.OnRailsTime = OnRailsTime, .SumTime = SumTime}; }
};
BOOST_DESCRIBE_STRUCT(ConstructionTaskDefinition, (),
                      (Name, Amount, CurrencyDefinitionId, DescriptionKey, CutsceneTimelineAssetKey, Reward,
                       VideoAdReward, OnRailsTime, SumTime, KeepScreenOpenAfterReward))

// What the site becomes after its last stage.
struct ConstructionCompletedDefinition {
  // A destination kind ("Mine", "Refinery", "ResourceGenerator", "QuestStation", "Factory") or "Zone"; any other text
  // makes nothing.
  std::string Type;
  Tavrin::Id DefinitionId = 0;
  // For "Zone": the zone that holds the mini-zone to open, and that mini-zone.
  std::string ZoneName;
  std::string MiniZoneName;
};
BOOST_DESCRIBE_STRUCT(ConstructionCompletedDefinition, (), (Type, DefinitionId, ZoneName, MiniZoneName))

struct ConstructionDefinition {
  Tavrin::Id Id = 0;
  // Also the sub-category of the site's currency and reward causes.
  std::string Name;
  std::string NpcNameKey;
  std::string DestinationNameKey;
  // Kept as authored.
  std::string ProgressDescriptionKey;
  // A main-quest site, so shown on its pin, its quest-log card and its screen.
  bool MainConstructionType = false;
  ConstructionCompletedDefinition CompletedDefinition;
  std::optional<Asset3DKeyDefinition> Asset3DKey;
  std::optional<Asset2DKeyDefinition> Small2DAssetKey;
  std::optional<Asset2DKeyDefinition> Large2DAssetKey;
  Asset2DKeyDefinition Asset2DSmallSnapshotAddressableKey;
  Asset2DKeyDefinition Asset2DLargeSnapshotAddressableKey;
  Asset3DKeyDefinition Asset3DAnimationAddressableKey;
  Asset2DKeyDefinition AvatarPin;
  // The stages, first to last.
  std::vector<ConstructionTaskDefinition> TaskDefinitions;
  // Raised by one for every video speed-up and bonus claim at the site.
  Selection<StatisticDefinition> AdWatchStatistic = AdWatchStatisticId;
  // Raised by one when the last stage is completed, unless empty.
  Selection<StatisticDefinition> OnCompletedStatistic;
  std::vector<Selection<TrainRarityDefinition>> RarityDefinitions;

  // Null past the end of the list.
  const ConstructionTaskDefinition* Task(std::int64_t index) const;
};
BOOST_DESCRIBE_STRUCT(ConstructionDefinition, (),
                      (Id, Name, NpcNameKey, DestinationNameKey, ProgressDescriptionKey, MainConstructionType,
                       CompletedDefinition, Asset3DKey, Small2DAssetKey, Large2DAssetKey,
                       Asset2DSmallSnapshotAddressableKey, Asset2DLargeSnapshotAddressableKey,
                       Asset3DAnimationAddressableKey, AvatarPin, TaskDefinitions, AdWatchStatistic,
                       OnCompletedStatistic, RarityDefinitions))

struct Construction {
  static constexpr std::string_view DestinationType = "Construction";

  Tavrin::Id Id = 0;
  Selection<ConstructionDefinition> DefinitionId;
  Tavrin::Id MapId = 0;
  Tavrin::Id ContinentId = 0;
  Lumex::CurrentConstructionTask CurrentConstructionTask;
  // Set once the last stage was completed; never reset.
  bool IsCompleted = false;
  Lumex::SpawnInfo SpawnInfo;
  // Trains sent to the site whose cargo has not yet been booked into the stage.
  Assignments Assignment;

  friend bool operator==(const Construction&, const Construction&) = default;
};
BOOST_DESCRIBE_STRUCT(Construction, (),
                      (Id, DefinitionId, MapId, ContinentId, CurrentConstructionTask, IsCompleted, SpawnInfo,
                       Assignment))

namespace ConstructionConstants {
inline constexpr std::int32_t AllConstructionsCompleted = -1;
inline constexpr std::string_view ZoneConstruction = "Zone";
inline constexpr std::string_view ConstructionAdPlacement = "RV_Construction_Bonus";
inline constexpr std::int32_t ConstructionWasVisited = 1;
inline constexpr std::int32_t ConstructionWasNotVisited = 0;
}  // namespace ConstructionConstants

// Books the site's arrived trains into the stage and answers its delivered units.
std::int32_t GetCurrentTaskProgress(Construction& construction, DateTime now);
std::int32_t GetTaskAssignmentProgress(const Construction& construction, DateTime now);
void IncreaseTaskProgress(Construction& construction, Id trainId);
// "Construction_{0}_WasVisited", the device's flag that the player has opened the site.
std::string GetVisitedKey(const Construction& construction);

}  // namespace Tavrin::Lumex

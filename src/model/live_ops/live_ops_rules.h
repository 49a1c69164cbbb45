// The rules of live-ops events and their quests, which the server and the client run alike: when an occurrence of a
// schedule starts and where its periods end, how far the stage ladder is climbed, how a stage reward scales with the
// player's level, and what an event quest has been delivered, has on its way and pays. Times are passed in.
#pragma once

#include <cstdint>
#include <vector>

#include "model/common/definition_set.h"
#include "model/live_ops/live_ops.h"

namespace Tavrin::Lumex::LiveOpsEventExtension {

// The start of the latest occurrence at that time: the first start rolled on by whole repetitions while the next one
// is not after it. A repeating schedule that has not started answers the smallest date-time; one without repetition,
// or with an interval below 1, always answers its first start.
DateTime CalculateLatestValidStartDate(const LiveOpsEventScheduleDefinition& schedule, DateTime currentTime);

const LiveOpsEventScheduleDefinition* ScheduleOf(const LiveOpsEvent& event, const DefinitionSet& definitions);
const LiveOpsEventDefinition* DefinitionOf(const LiveOpsEvent& event, const DefinitionSet& definitions);

// The end of the period of the latest occurrence at that time; the smallest date-time for None or a missing schedule.
// Throws when the schedule lacks a period or repeats one.
DateTime GetStateDuration(const LiveOpsEvent& event, const DefinitionSet& definitions, LiveOpsEventStatus status,
                          DateTime time);
DateTime GetStateEnd(const LiveOpsEventScheduleDefinition& schedule, LiveOpsEventStatus status, DateTime time);

// Each end belongs to its period.
EventStateData GetLiveOpsEventStateData(const LiveOpsEvent& event, const DefinitionSet& definitions, DateTime time);

bool IsStageClaimed(const LiveOpsEvent& event, std::int32_t index);

// The first stage whose cumulative target is not reached yet, or the last one once all are.
LiveOpsStageData GetCurrentStageInProgress(const LiveOpsEventDefinition& definition, std::int64_t currentValue);

// Whether the progress reaches the cumulative target through that position of the ladder sorted by index. Throws
// for a position outside the ladder.
bool IsClaimable(const LiveOpsEventDefinition& definition, std::int32_t stageIndex, std::int64_t currentValue);

bool HasStage(const LiveOpsEventDefinition& definition, std::int32_t stageIndex);

std::int64_t TotalTarget(const LiveOpsEventDefinition& definition);

// The stage reward after the event's level scaling or the substitution of a train of the event's map; anything that
// cannot be worked out is logged and the authored reward stands.
LiveOpsScaledStageRewardData GetScaledStageRewardData(const LiveOpsEvent& event,
                                                      const LiveOpsEventStageRewardDefinition& stageReward,
                                                      const DefinitionSet& definitions);

// The first pin option of the quest's key that the event's level fits; null when none does.
const LiveOpsEventPinOptionDefinition* GetSpawnKeyData(const LiveOpsEvent& event, const LiveOpsEventQuest& quest,
                                                       const DefinitionSet& definitions);

// Whether some pin option fits the level, so that an event for it has somewhere to show.
bool HasPinOptionFor(const LiveOpsEventDefinition& definition, std::int32_t level);

}  // namespace Tavrin::Lumex::LiveOpsEventExtension

namespace Tavrin::Lumex::LiveOpsQuestExtension {

// Null when the definition or the row is missing.
const LiveOpsEventQuestResourceDefinition* GetQuestResourceDefinition(const LiveOpsEventQuest& quest,
                                                                      const DefinitionSet& definitions);

// Both times are the definition's trip time; zero without a definition.
TripTimes GetDestinationTimer(const LiveOpsEventQuest& quest, const DefinitionSet& definitions);

// RewardRatio times the target, truncated; 0 without a resource row.
std::int32_t RewardAmount(const LiveOpsEventQuest& quest, const DefinitionSet& definitions);

// What claiming the finished quest pays: one row of the reward currency. Throws without a resource row.
RewardTable GetRewardTable(const LiveOpsEventQuest& quest, const DefinitionSet& definitions);
// The cargo of one trip: one row of the required resource. Throws without a resource row.
RewardTable GetTaskRewardTable(const LiveOpsEventQuest& quest, const DefinitionSet& definitions, std::int32_t amount);
std::vector<RewardRowDefinition> GetRewardRowDefinitions(const LiveOpsEventQuest& quest,
                                                         const DefinitionSet& definitions);

// Delivered units: the counted ones and those of trips over (claimable trips count for nothing).
std::int32_t GetCurrentTaskProgress(const LiveOpsEventQuest& quest, DateTime currentTime);
// Units of trips still running.
std::int32_t GetCurrentTaskIncoming(const LiveOpsEventQuest& quest, DateTime currentTime);
// Folds the trips that are over into CurrentProgress and drops their entries.
void UpdateProgress(LiveOpsEventQuest& quest, DateTime currentTime);
bool IsCurrentTaskFinished(const LiveOpsEventQuest& quest, DateTime currentTime);

}  // namespace Tavrin::Lumex::LiveOpsQuestExtension

/*
 * Applies the shared delivery rules to a quest station, using its optional task and its own trip
 * map. A station without a task reports zero progress and ignores new trips. The index in the task
 * in hand leads to its definition row, which supplies the amount, reward and times.
 */
#include "model/quest_station/quest_station.h"

#include <cmath>

#include <fmt/format.h>

namespace Tavrin::Lumex {

// The pointer refers into `TaskDefinitions`, so it is good only while that list is unchanged.
const QuestStationTaskDefinition* QuestStationDefinition::Task(std::int64_t index) const {
  if (index < 0 || index >= static_cast<std::int64_t>(TaskDefinitions.size())) {
    return nullptr;
  }
  return &TaskDefinitions[static_cast<std::size_t>(index)];
}

// Also null when the stored index lies past the end of the definition's list, so a station with a
// task can still get null.
const QuestStationTaskDefinition* CurrentTaskOf(const QuestStation& station, const QuestStationDefinition& definition) {
  return station.CurrentQuestTask ? definition.Task(station.CurrentQuestTask->DefinitionIndex) : nullptr;
}

// This read changes the station: booked trips leave `Assignment`. Without a task the trips are
// left alone.
std::int32_t GetCurrentTaskProgress(QuestStation& station, DateTime now) {
  if (!station.CurrentQuestTask) {
    return 0;
  }
  return GetCurrentTaskProgress(*station.CurrentQuestTask, station.Assignment, now);
}

std::int32_t GetTaskAssignmentProgress(const QuestStation& station, DateTime now) {
  return GetTaskAssignmentProgress(station.Assignment, now);
}

void IncreaseTaskProgress(QuestStation& station, Id trainId) {
  if (station.CurrentQuestTask) {
    IncreaseTaskProgress(*station.CurrentQuestTask, station.Assignment, trainId);
  }
}

std::string GetVisitedKey(const QuestStation& station) {
  return fmt::format("QuestStation_{}_WasVisited", station.Id);
}

std::int32_t QuestStationBattlePassPoints(std::int32_t fill) {
  // A float holds whole numbers exactly up to 16,777,216, so up to that fill the result is exact:
  // 7 units give 14.
  return static_cast<std::int32_t>(std::nearbyint(static_cast<float>(fill) * 2.0F));
}

}  // namespace Tavrin::Lumex

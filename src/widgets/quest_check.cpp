/*
 * Remembers which task the player last saw at each destination and which quest stations are
 * finished, and compares that with the quests it is given to tell whether something new or
 * claimable waits. Both memories sit in one shared preferences store, so the methods that use them
 * read the store first and write the whole value back after a change.
 */
#include "widgets/quest_check.h"

#include <algorithm>

#include <fmt/format.h>

#include "kernel/log/log.h"

namespace Tavrin::Lumex {

QuestCheckHelper::QuestCheckHelper(PlayerPrefsUtils& store)
    : prefs(store), seenQuests(store, SeenQuestsKey, {}, true) {}

bool QuestCheckHelper::QuestStationFinished(Id questStationId) const {
  const auto finished = prefs.LoadObject<std::vector<std::int64_t>>(QuestStationFinishedKey);
  return std::find(finished.begin(), finished.end(), questStationId) != finished.end();
}

void QuestCheckHelper::MarkQuestStationFinished(Id questStationId) {
  auto finished = prefs.LoadObject<std::vector<std::int64_t>>(QuestStationFinishedKey);
  // Leaving early for a known station keeps each id in the list once and spares a save.
  if (std::find(finished.begin(), finished.end(), questStationId) != finished.end()) {
    return;
  }
  finished.push_back(questStationId);
  prefs.SaveObject(QuestStationFinishedKey, finished, true);
}

bool QuestCheckHelper::IsVisible(const IQuestLogEntry& quest) {
  return quest.IsStationMiniZoneAvailable() && !quest.IsTaskCompleted(quest.GetCurrentTaskIndex());
}

bool QuestCheckHelper::AnyNewQuestPending(const QuestLog& quests) const {
  // Each screen keeps a helper of its own over the one store: what another marked since counts too.
  seenQuests.Load();
  const auto& seen = seenQuests.Get();
  return std::any_of(quests.begin(), quests.end(), [&](const auto& quest) {
    if (!IsVisible(*quest)) {
      return false;
    }
    // A quest is new when its destination has no mark or a mark for another task: marked at 2 and
    // now at 3, it counts again.
    const auto found = seen.find(quest->DestinationId());
    return found == seen.end() || found->second != quest->GetCurrentTaskIndex();
  });
}

bool QuestCheckHelper::IsQuestRewardClaimable(const QuestLog& quests) {
  return std::any_of(quests.begin(), quests.end(), [](const auto& quest) {
    // A delivery quest with no task left also reads as fully delivered, so the first test keeps it
    // from showing a reward.
    return !quest->IsTaskCompleted(quest->GetCurrentTaskIndex()) && quest->IsCurrentTaskFinished();
  });
}

void QuestCheckHelper::MarkQuestAsSeen(Id destinationId, int taskIndex) {
  // Added to what the store holds now, so that another helper's marks are not written over.
  seenQuests.Load();
  auto& seen = seenQuests.Value();
  if (const auto found = seen.find(destinationId); found != seen.end() && found->second == taskIndex) {
    return;
  }
  seen[destinationId] = taskIndex;
  seenQuests.Save();
  Log::Debug(fmt::format("[QuestCheckHelper] MarkQuestAsSeen: {} and quest {}", destinationId, taskIndex));
}

void QuestCheckHelper::MarkAllVisibleQuestsAsSeen(const QuestLog& quests) {
  seenQuests.Load();
  auto& seen = seenQuests.Value();
  for (const auto& quest : quests) {
    // A quest that is not visible keeps its old mark, so it can still count as new once it becomes
    // visible.
    if (IsVisible(*quest)) {
      seen[quest->DestinationId()] = quest->GetCurrentTaskIndex();
    }
  }
  seenQuests.Save();
  Log::Debug("[QuestCheckHelper] MarkAllVisibleQuestsAsSeen");
}

}  // namespace Tavrin::Lumex

// Whether the quest badges light up: a quest whose current task the player has not looked at yet, or a quest reward
// waiting to be claimed. Which task the player last saw per destination, and which quest stations are done, live on
// the device only.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/types/id.h"
#include "widgets/player_prefs.h"

namespace Tavrin::Lumex {

// What a quest log's card says of its quest.
class IQuestLogEntry {
 public:
  virtual ~IQuestLogEntry() = default;
  virtual Id DestinationId() const = 0;
  virtual int GetCurrentTaskIndex() const = 0;
  virtual bool IsStationMiniZoneAvailable() const = 0;
  virtual bool IsTaskCompleted(int taskIndex) const = 0;
  virtual bool IsCurrentTaskFinished() const = 0;
};

using QuestLog = std::vector<std::shared_ptr<const IQuestLogEntry>>;

class QuestCheckHelper {
 public:
  static constexpr const char* SeenQuestsKey = "seenQuests2";
  static constexpr const char* QuestStationFinishedKey = "questStationFinished";

  explicit QuestCheckHelper(PlayerPrefsUtils& prefs);

  bool QuestStationFinished(Id questStationId) const;
  void MarkQuestStationFinished(Id questStationId);

  // Shown on a screen, and not yet done.
  static bool IsVisible(const IQuestLogEntry& quest);
  bool AnyNewQuestPending(const QuestLog& quests) const;
  static bool IsQuestRewardClaimable(const QuestLog& quests);
  void MarkQuestAsSeen(Id destinationId, int taskIndex);
  void MarkAllVisibleQuestsAsSeen(const QuestLog& quests);

 private:
  PlayerPrefsUtils& prefs;
  // Read again from the store before each use.
  mutable PlayerPrefsProperty<std::map<std::int64_t, std::int32_t>> seenQuests;
};

}  // namespace Tavrin::Lumex

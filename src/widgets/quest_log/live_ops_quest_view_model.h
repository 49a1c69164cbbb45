// A live-ops event quest as the quest log, its cards and the quest checks see it: one generated delivery target, read
// through the client's copy of the quest at the time of each call, so that it follows later changes of the quest.
// Unlike a station's, reading its progress changes nothing.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "client/live_ops/live_ops_api.h"
#include "widgets/quest_log/quest_log_view_model.h"

namespace Tavrin::Lumex {

class QuestLogLiveOpsEventQuestViewModel final : public IQuestLogViewModel {
 public:
  // The live-ops quest screen passes the running event's phrase key; the quest log passes none.
  QuestLogLiveOpsEventQuestViewModel(LiveOpsEventApi& liveOps, Id questId, std::string phraseKey,
                                     QuestLogServices services);

  using IQuestLogViewModel::IsCurrentTaskFinished;

  QuestDestination Destination() const override;
  bool IsCurrentTaskFinished() const override;
  // The time is not read: the task is finished when it is finished now.
  bool IsCurrentTaskFinished(DateTime time) const override;
  int GetCurrentTaskIndex() const override { return 0; }
  std::string GetLarge2DAssetKey() const override;
  std::optional<Lumex::SpawnInfo> GetSpawnInfo() const override { return std::nullopt; }
  std::string GetCurrentTaskCurrencyAsset2DKey(std::int32_t taskIndex) const override;
  Id GetCurrentTaskCurrencyId(std::int32_t taskIndex) const override;
  std::int32_t GetCurrentTaskProgress() const override;
  std::int32_t GetCurrentTaskAmountNeeded() const override { return Quest().GeneratedTarget; }
  std::string GetQuestGiverName() const override;
  std::string GetAvatarAsset2DKey() const override { return GetLarge2DAssetKey(); }
  std::int32_t GetQuestCount() const override { return 1; }
  std::vector<RewardRowDefinition> GetCurrentTaskRewards() const override;
  bool IsStationMiniZoneAvailable() const override { return true; }
  bool IsTaskCompleted(int taskIndex) const override { return taskIndex < 0; }
  float GetCurrentTaskOnRailTime(std::int32_t taskIndex) const override;
  bool MainQuest() const override { return false; }
  bool InfinityQuest() const override { return false; }

  const Lumex::LiveOpsEventQuest& LiveOpsEventQuest() const { return Quest(); }
  // Null when the content lacks it.
  const LiveOpsEventQuestDefinition* GetQuestDefinition() const { return definition; }
  // Null, after logging, when the content lacks the required currency.
  const CurrencyDefinition* GetCurrentTaskCurrency() const;
  TripTimes GetDestinationTimer() const;
  // Units still on their way.
  std::int32_t GetTaskAssignmentIncoming() const;
  const std::string& GetDescriptionKey() const { return phraseKey; }

  friend bool operator==(const QuestLogLiveOpsEventQuestViewModel& left,
                         const QuestLogLiveOpsEventQuestViewModel& right) {
    return left.liveOps == right.liveOps && left.questId == right.questId && left.phraseKey == right.phraseKey;
  }

 private:
  // The client's copy; the model is made only for a quest the copy holds.
  const Lumex::LiveOpsEventQuest& Quest() const { return liveOps->EventQuests().at(questId); }
  const CurrencyDefinition* CurrencyFor(std::string_view operation) const;

  LiveOpsEventApi* liveOps;
  Id questId;
  std::string phraseKey;
  QuestLogServices services;
  const LiveOpsEventQuestDefinition* definition;
  Logger logger = LogManager::GetLogger("QuestLogViewModel");
};

// The running event's quests for the quest log: none without an event, or while it is announced; all of them while it
// is active; once it has ended, those that are finished or still have units on their way.
void AddLiveOpsEventQuests(QuestLogList& quests, LiveOpsEventApi& liveOps, const QuestLogServices& services);

}  // namespace Tavrin::Lumex

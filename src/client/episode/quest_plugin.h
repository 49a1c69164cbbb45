// The client's quests of the active episode: one listener per quest follows the growth of its first target's statistic
// to show progress, and a completion asks the server, which alone decides.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "client/episode/graph_plugin.h"
#include "client/statistics/statistics_api.h"
#include "model/common/definition_set.h"
#include "model/episode/quest.h"

namespace Tavrin::Lumex {

enum class QuestState : std::int32_t { InProgress = 0, Completed = 10 };

// Completion is final: later values change nothing and call nothing. A quest without targets is complete from the
// start, as the server accepts it at once.
class QuestStatisticListener final : public ClientStatisticListener {
 public:
  using Callback = std::function<void(QuestStatisticListener&)>;

  QuestStatisticListener(Lumex::Quest quest, const DefinitionSet& definitions);

  void Update(const Statistic& statistic) override;

  const Lumex::Quest& Quest() const { return quest; }
  // Null when the definitions lack it.
  const QuestDefinition* Definition() const { return definition; }
  std::int32_t ActualValue() const { return actualValue; }
  QuestState State() const { return state; }
  // The growth the first target asks for.
  std::int32_t QuestTarget() const;
  bool HasTarget() const { return !quest.QuestTarget.empty(); }

  void SubscribeOnCompleted(Callback callback) { onQuestCompleted = std::move(callback); }
  void SubscribeOnUpdated(Callback callback) { onQuestProcessUpdated = std::move(callback); }
  void UnSubscribe() {
    onQuestCompleted = {};
    onQuestProcessUpdated = {};
  }

 private:
  Lumex::Quest quest;
  const QuestDefinition* definition;
  std::int32_t actualValue = 0;
  QuestState state = QuestState::InProgress;
  Callback onQuestCompleted;
  Callback onQuestProcessUpdated;
};

class QuestClientGraphPlugin final : public AClientGraphPlugin<Quest> {
 public:
  using RemoveQuestAction = std::function<void(Id questId)>;
  // Given the listener of the quest that arrived, which the plugin keeps.
  using LoadQuestAction = std::function<Task<>(QuestStatisticListener* listener)>;

  QuestClientGraphPlugin(IClientPluginRequestSender& sender, StatisticsApi& statistics,
                         const DefinitionSet& definitions);
  ~QuestClientGraphPlugin() override;
  QuestClientGraphPlugin(const QuestClientGraphPlugin&) = delete;
  QuestClientGraphPlugin& operator=(const QuestClientGraphPlugin&) = delete;

  std::string_view GetPluginType() const override { return QuestPluginType; }

  // By quest id.
  const std::map<Id, std::unique_ptr<QuestStatisticListener>>& Quests() const { return quests; }
  void Subscribe(RemoveQuestAction removeQuest, LoadQuestAction loadQuest);
  void Unsubscribe();
  // Refused at once, sending nothing, for a quest the plugin does not hold; whatever the listener says, the server
  // decides.
  Task<PluginResponseData> CompleteQuest(Id questId);

 private:
  Task<> OnEntityReceived(Lumex::Quest quest) override;
  // The statistics stop telling the dropped listeners.
  void OnClear() override;

  StatisticsApi& statistics;
  const DefinitionSet& definitions;
  std::map<Id, std::unique_ptr<QuestStatisticListener>> quests;
  RemoveQuestAction removeQuestsAction;
  LoadQuestAction loadQuestAction;
};

}  // namespace Tavrin::Lumex

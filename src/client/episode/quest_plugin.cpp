/*
 * Keeps a statistic listener for each held quest and completes quests by asking the server. An
 * arriving quest gets a listener, which is registered with the statistics if it has a target,
 * stored by quest id and then handed to the load action. Updates turn the raw statistic into
 * growth and may mark the quest completed locally, but that sends nothing; only CompleteQuest
 * does.
 */
#include "client/episode/quest_plugin.h"

#include <algorithm>
#include <limits>

namespace Tavrin::Lumex {

namespace {

// Saturates instead of wrapping: a growth of 3,000,000,000 becomes 2,147,483,647.
std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

// The 0 only gives the base class a value; a listener without a target is not registered.
Id FirstStatisticOf(const Quest& quest) {
  return quest.QuestTarget.empty() ? Id(0) : quest.QuestTarget.front().StatisticDefinitionId;
}

}  // namespace

// The base reads the parameter before it is moved from, and the definition lookup goes through
// this->quest because the parameter is moved from by then. This needs quest declared before
// definition.
QuestStatisticListener::QuestStatisticListener(Lumex::Quest quest, const DefinitionSet& definitions)
    : ClientStatisticListener(FirstStatisticOf(quest)),
      quest(std::move(quest)),
      definition(definitions.Find<QuestDefinition>(this->quest.QuestDefinitionId)) {
  if (!HasTarget()) {
    state = QuestState::Completed;
  }
}

std::int32_t QuestStatisticListener::QuestTarget() const {
  if (!HasTarget()) {
    return 0;
  }
  const Lumex::QuestTarget& first = quest.QuestTarget.front();
  return ClampToInt32(first.TargetValue - first.InitialValue);
}

void QuestStatisticListener::Update(const Statistic& statistic) {
  if (state == QuestState::Completed) {
    return;
  }
  // front() has an element here, since the constructor marks a quest without targets Completed.
  // With an initial value of 100, a statistic of 120 is a growth of 20.
  actualValue = ClampToInt32(statistic.Value - quest.QuestTarget.front().InitialValue);
  // Called with the uncapped growth and before the state changes: for a target growth of 50 and an
  // actual one of 70, this callback sees 70 in progress and the completion callback sees 50
  // completed.
  if (onQuestProcessUpdated) {
    onQuestProcessUpdated(*this);
  }
  if (actualValue >= QuestTarget()) {
    actualValue = QuestTarget();
    state = QuestState::Completed;
    if (onQuestCompleted) {
      onQuestCompleted(*this);
    }
  }
}

QuestClientGraphPlugin::QuestClientGraphPlugin(IClientPluginRequestSender& sender, StatisticsApi& statistics,
                                               const DefinitionSet& definitions)
    : AClientGraphPlugin(sender, LogManager::GetLogger("QuestClientGraphPlugin")),
      statistics(statistics),
      definitions(definitions) {}

// The members are destroyed after this body, so the statistics drop the listeners while these
// still exist.
QuestClientGraphPlugin::~QuestClientGraphPlugin() {
  OnClear();
}

void QuestClientGraphPlugin::Subscribe(RemoveQuestAction removeQuest, LoadQuestAction loadQuest) {
  removeQuestsAction = std::move(removeQuest);
  loadQuestAction = std::move(loadQuest);
}

void QuestClientGraphPlugin::Unsubscribe() {
  removeQuestsAction = {};
  loadQuestAction = {};
}

Task<> QuestClientGraphPlugin::OnEntityReceived(Lumex::Quest quest) {
  auto listener = std::make_unique<QuestStatisticListener>(quest, definitions);
  if (listener->HasTarget()) {
    statistics.RegisterListener(*listener);
  }
  // Moving the unique_ptr leaves the listener at its address, so the object registered above is
  // the one the map now owns.
  QuestStatisticListener& added = *quests.insert_or_assign(quest.Id, std::move(listener)).first->second;
  if (loadQuestAction) {
    co_await loadQuestAction(&added);
  }
}

void QuestClientGraphPlugin::OnClear() {
  statistics.RemoveListeners(quests);
}

Task<PluginResponseData> QuestClientGraphPlugin::CompleteQuest(Id questId) {
  if (!quests.contains(questId)) {
    co_return PluginResponseData(QuestTexts::NotHeld(questId));
  }
  EndedStep ended =
      co_await EndStep(questId, CompleteQuestAction, CompleteQuestRequestData{questId}, QuestTexts::Missing(questId));
  // Looked up again: a load while the completion was on its way replaces the quests.
  if (const auto found = quests.find(questId); ended.Ended && found != quests.end()) {
    statistics.RemoveListener(*found->second);
    quests.erase(found);
    // Told last, so an action that reads Quests() no longer finds this quest.
    if (removeQuestsAction) {
      removeQuestsAction(questId);
    }
  }
  co_return ended.Answer;
}

}  // namespace Tavrin::Lumex

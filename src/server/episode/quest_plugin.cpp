/*
 * Stores a quest for a spawned quest node and later decides whether it may be completed. Creation
 * records a start and a target value per statistic, and completion compares those targets with the
 * statistics read at that moment. The collector is thus the shared source for both ends. Analytics
 * are sent after the repository has been saved, so a refused request sends none.
 */
#include "server/episode/quest_plugin.h"

namespace Tavrin::Lumex {

QuestServerPlugin::QuestServerPlugin(QuestRepository& quests, StatisticsCollector& statistics,
                                     const DefinitionSet& definitions, IGameAnalytics& analytics)
    : AServerGraphPlugin(quests, LogManager::GetLogger("QuestServerPlugin")),
      statistics(statistics),
      definitions(definitions),
      analytics(analytics) {
  RegisterAction(
      CompleteQuestAction, [](const std::string& data) { return FromJson<CompleteQuestRequestData>(data).QuestId; },
      [this](Context& context, const std::string& data) { return OnQuestCompleteAction(context, data); });
}

CreateGraphNodeResult QuestServerPlugin::OnCreate(const Session& session, const QuestNodeDefinition& node, Id graphId,
                                                  Id stepId) {
  // Looked up before anything is built, so a refused node leaves no quest behind.
  const QuestDefinition* definition = definitions.Find<QuestDefinition>(node.QuestDefinitionId);
  if (definition == nullptr) {
    return {.Error = QuestTexts::DefinitionNotFound(node.QuestDefinitionId)};
  }
  auto quest = std::make_shared<Quest>();
  quest->QuestDefinitionId = definition->Id;
  quest->StepId = stepId;
  quest->GraphId = graphId;
  for (const Id statisticId : definition->StatisticDefinitionIds) {
    // Targets are relative to the player's present value: with a statistic at 40 and a node target
    // of 10, the quest is met at 50. The same amount is added for each statistic of the
    // definition.
    const std::int64_t value = statistics.GetUserStatistic(session, statisticId).Value;
    quest->QuestTarget.push_back(
        {.StatisticDefinitionId = statisticId, .InitialValue = value, .TargetValue = value + node.QuestTarget});
  }
  repository.Add(quest);
  repository.Save();

  QuestStartedAnalyticsEvent started;
  started.QuestId = quest->Id;
  started.QuestDefinitionId = definition->Id;
  started.QuestName = definition->Name;
  analytics.Send(std::move(started));
  // One event goes out per target, after the start event, and carries the quest id that ties them
  // together.
  for (const QuestTarget& target : quest->QuestTarget) {
    QuestTargetAnalyticsEvent event;
    event.QuestId = quest->Id;
    event.StatisticsId = target.StatisticDefinitionId;
    event.InitialValue = target.InitialValue;
    event.TargetValue = target.TargetValue;
    analytics.Send(std::move(event));
  }
  return {.EntityId = quest->Id, .Type = std::string(QuestPluginType)};
}

GraphStepResult QuestServerPlugin::OnQuestCompleteAction(Context& context, const std::string& data) {
  const Id questId = FromJson<CompleteQuestRequestData>(data).QuestId;
  const auto quest = repository.Get(questId);
  if (quest == nullptr) {
    return {.Error = QuestTexts::NotFound(questId)};
  }
  // The request supplies only the quest id; progress is read from the collector, so the client
  // cannot assert it.
  const bool met = AreQuestTargetsMet(
      *quest, [&](Id statisticId) { return statistics.GetUserStatistic(context.Session, statisticId).Value; });
  if (!met) {
    return {.Error = std::string(QuestTexts::NotFinished)};
  }
  // A refusal above keeps the quest for a later attempt. Once removed, a repeat of the same
  // request ends in the not-found answer.
  repository.Remove(quest->Id);
  repository.Save();
  QuestCompletedAnalyticsEvent completed;
  completed.QuestId = quest->Id;
  analytics.Send(std::move(completed));
  return {.GraphPluginEntity = GraphEntityKey{quest->Id, quest->GraphId}};
}

}  // namespace Tavrin::Lumex

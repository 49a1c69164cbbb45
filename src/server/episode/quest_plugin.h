// The quest nodes of an episode on the server. A spawned quest node becomes a quest whose targets snapshot the player's
// statistics; a completion is accepted only when the statistics, as the server holds them, reach every target.
#pragma once

#include "framework/content/data_repository.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/episode/quest.h"
#include "server/episode/graph_plugin.h"
#include "server/statistics/statistics.h"

namespace Tavrin::Lumex {

class QuestRepository final : public ADataRepository<Quest> {
 public:
  using ADataRepository::ADataRepository;
};

class QuestServerPlugin final : public AServerGraphPlugin<QuestNodeDefinition, Quest, QuestRepository> {
 public:
  QuestServerPlugin(QuestRepository& quests, StatisticsCollector& statistics, const DefinitionSet& definitions,
                    IGameAnalytics& analytics);

  std::string_view GetPluginType() const override { return QuestPluginType; }

 private:
  // Refused when the node names no quest definition.
  CreateGraphNodeResult OnCreate(const Session& session, const QuestNodeDefinition& node, Id graphId,
                                 Id stepId) override;
  GraphStepResult OnQuestCompleteAction(Context& context, const std::string& data);

  StatisticsCollector& statistics;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
};

}  // namespace Tavrin::Lumex

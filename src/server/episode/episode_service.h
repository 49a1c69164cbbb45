// The episodes on the server: each map's step graph for the player, made with the map, loaded with the entities of its
// active nodes, and moved on by a step end that the node's plugin accepts: the ended node gives way to the nodes it
// connects to. What a node stands for is its plugin's business.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/episode/graph.h"
#include "server/episode/graph_plugin.h"
#include "server/map/continent_service.h"
#include "server/session/session.h"

namespace Tavrin::Lumex {

class EpisodeRepository final : public ADataRepository<Episode> {
 public:
  using ADataRepository::ADataRepository;
};

class EpisodeService final : public AService<Session, EpisodeActions::ServiceId> {
 public:
  EpisodeService(EpisodeRepository& episodes, const DefinitionSet& definitions);

  // Under the plugin's type; the first plugin of a type stays.
  void RegisterPlugin(IServerGraphPlugin& plugin);

  // Everything a step end needs is found before the plugin's action runs, so a refusal changes nothing.
  PluginResponseData StepEndRequest(Context& context, const PluginRequestData& request);
  // Errs, and answers no graph, for an unknown id.
  LoadGraphResponseData LoadGraph(Session& session, const LoadGraphRequestData& request);

  // Makes the graph with the start node's connections spawned; nothing when the definitions lack it.
  std::optional<Id> CreateGraph(const Session& session, Id definitionId);
  Result DeleteGraph(Id graphId);

 private:
  IServerGraphPlugin* FindPlugin(std::string_view type) const;
  // Records the node only when its entity was made.
  CreateGraphNodeResult CreateGraphNode(const Session& session, const GraphStepConnectionDefinition& connection,
                                        const EpisodeDefinition& definition, Episode& graph);

  EpisodeRepository& episodes;
  const DefinitionSet& definitions;
  std::vector<IServerGraphPlugin*> plugins;
  Logger logger = LogManager::GetLogger("EpisodeService");
};

// Gives every new map of a player the episode its definition names.
class EpisodeCreator final : public IMapDestinations {
 public:
  EpisodeCreator(EpisodeService& episodes, MapRepository& maps) : episodes(episodes), maps(maps) {}

  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

 private:
  EpisodeService& episodes;
  MapRepository& maps;
  Logger logger = LogManager::GetLogger("EpisodeCreator");
};

}  // namespace Tavrin::Lumex

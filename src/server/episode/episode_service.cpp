/*
 * Runs the step graphs: a graph holds, per plugin type, the list of its active nodes, and each
 * node points to an entity that the plugin keeps. CreateGraph spawns the first nodes,
 * StepEndRequest replaces an ended node with its successors, and both go through CreateGraphNode,
 * which leaves saving to them. Plugins must be registered before any graph is made, loaded or
 * deleted, since they are looked up by type each time. EpisodeCreator ties a new graph to its map.
 */
#include "server/episode/episode_service.h"

#include <algorithm>
#include <utility>

namespace Tavrin::Lumex {

EpisodeService::EpisodeService(EpisodeRepository& episodes, const DefinitionSet& definitions)
    : episodes(episodes), definitions(definitions) {
  Register(EpisodeActions::StepEndRequest, &EpisodeService::StepEndRequest);
  Register(EpisodeActions::LoadGraph, &EpisodeService::LoadGraph);
}

void EpisodeService::RegisterPlugin(IServerGraphPlugin& plugin) {
  if (FindPlugin(plugin.GetPluginType()) != nullptr) {
    logger.Error("{Plugin} is already registered", plugin.GetPluginType());
    return;
  }
  // Only the address is kept, so the plugin must outlive the service.
  plugins.push_back(&plugin);
}

IServerGraphPlugin* EpisodeService::FindPlugin(std::string_view type) const {
  const auto found = std::ranges::find(plugins, type, &IServerGraphPlugin::GetPluginType);
  return found == plugins.end() ? nullptr : *found;
}

PluginResponseData EpisodeService::StepEndRequest(Context& context, const PluginRequestData& request) {
  const PluginData& data = request.PluginData;
  IServerGraphPlugin* plugin = FindPlugin(data.Type);
  if (plugin == nullptr) {
    logger.Error("{Type} doesn't exist", data.Type);
    return PluginResponseData(GraphTexts::PluginMissing(data.Type));
  }
  if (auto error = plugin->CheckAction(data.Action)) {
    return PluginResponseData(std::move(*error));
  }
  const std::optional<GraphEntityKey> target = plugin->FindTarget(data);
  if (!target) {
    return PluginResponseData(GraphTexts::EntityNotFound(data.Type));
  }
  const auto graph = episodes.Get(target->GraphId);
  if (graph == nullptr) {
    return PluginResponseData(GraphTexts::GraphNotFound(target->GraphId));
  }
  const std::vector<GraphNode>* active = graph->Data.Find(data.Type);
  const auto node = active == nullptr ? std::vector<GraphNode>::const_iterator()
                                      : std::ranges::find(*active, target->Id, &GraphNode::EntityId);
  // Without a list for the type, node is an empty iterator that must not be compared; the null
  // test comes first and prevents that.
  if (active == nullptr || node == active->end()) {
    return PluginResponseData(GraphTexts::NodeNotActive(data.Type, target->Id));
  }
  // Position and step id are copied out because spawning can append to this same list and so
  // invalidate the iterator. Ending A in [A, B] with a successor C of the same type gives [A, B,
  // C], and erasing position 0 leaves [B, C].
  const auto position = node - active->begin();
  const Id stepId = node->StepId;
  const EpisodeDefinition* definition = definitions.Find<EpisodeDefinition>(graph->DefinitionId);
  if (definition == nullptr) {
    return PluginResponseData(GraphTexts::DefinitionNotFound(graph->DefinitionId));
  }
  const std::string* nodeText = FindNodeText(*definition, data.Type, stepId);
  if (nodeText == nullptr) {
    return PluginResponseData(GraphTexts::MissingStepData(data.Type, stepId));
  }

  // The checks above only read; this is the first call that may change state. If the plugin
  // refuses, the graph still has its node and nothing is spawned.
  const GraphStepResult completed = plugin->ProcessRequest(context, data);
  if (completed.HasError()) {
    return PluginResponseData(completed.Error);
  }
  std::vector<std::pair<const IServerGraphPlugin*, CreateGraphNodeResult>> spawned;
  for (const GraphStepConnectionDefinition& connection : plugin->GetConnections(completed, *nodeText)) {
    // The plugin pointer may be null here, but CreateGraphNode then returns an error, and the loop
    // below uses the pointer only for results without one.
    spawned.emplace_back(FindPlugin(connection.PluginType),
                         CreateGraphNode(context.Session, connection, *definition, *graph));
  }
  // Spawned nodes of the ended node's type stand behind it, so its position holds.
  std::vector<GraphNode>& nodes = graph->Data[data.Type];
  nodes.erase(nodes.begin() + position);

  PluginResponseData response;
  for (const auto& [spawner, result] : spawned) {
    // A successor that could not be made does not undo the step: the ended node is already gone,
    // and the answer carries the successors that succeeded.
    if (result.HasError()) {
      logger.Error(result.Error);
    } else {
      spawner->GetStepData(result.EntityId, *response.PluginDatas);
    }
  }
  episodes.Save();
  return response;
}

LoadGraphResponseData EpisodeService::LoadGraph(Session& /*session*/, const LoadGraphRequestData& request) {
  const auto graph = episodes.Get(request.GraphId);
  if (graph == nullptr) {
    return LoadGraphResponseData(GraphTexts::GraphNotFound(request.GraphId));
  }
  LoadGraphResponseData response;
  // Gives a graph without active nodes an empty map in the answer instead of no map.
  response.PluginData.emplace();
  for (const auto& [type, nodes] : graph->Data) {
    const IServerGraphPlugin* plugin = FindPlugin(type);
    if (plugin == nullptr) {
      logger.Error("Missing Plugin type : {Key} while getting Graph with id: {GraphId}", type, request.GraphId);
      continue;
    }
    plugin->GetActualStepData(nodes, (*response.PluginData)[type]);
  }
  response.GraphObject = graph;
  return response;
}

std::optional<Id> EpisodeService::CreateGraph(const Session& session, Id definitionId) {
  const EpisodeDefinition* definition = definitions.Find<EpisodeDefinition>(definitionId);
  if (definition == nullptr) {
    logger.Error("There is no episode definition {DefinitionId}", definitionId);
    return std::nullopt;
  }
  auto graph = std::make_shared<Episode>();
  graph->DefinitionId = definition->Id;
  // Added before its nodes are made, because CreateGraphNode passes the graph's id to the plugins,
  // which store it with their entities.
  episodes.Add(graph);
  for (const GraphStepConnectionDefinition& connection : definition->StartNodeDefinition.StepConnections) {
    const CreateGraphNodeResult result = CreateGraphNode(session, connection, *definition, *graph);
    // A failed start node is logged and skipped, so a returned id promises a graph, not that all
    // its start nodes exist.
    if (result.HasError()) {
      logger.Error(result.Error);
    }
  }
  episodes.Save();
  return graph->Id;
}

Result EpisodeService::DeleteGraph(Id graphId) {
  const auto graph = episodes.Get(graphId);
  if (graph == nullptr) {
    return Result(GraphTexts::GraphNotFound(graphId));
  }
  // The entities go first, since the graph's node lists are what tells each plugin which ones to
  // remove.
  for (const auto& [type, nodes] : graph->Data) {
    IServerGraphPlugin* plugin = FindPlugin(type);
    if (plugin == nullptr) {
      logger.Error("Missing Plugin type : {Type} while loading Graph with id: {Id}", type, graph->Id);
      continue;
    }
    plugin->ClearData(nodes);
  }
  episodes.Remove(*graph);
  episodes.Save();
  return {};
}

CreateGraphNodeResult EpisodeService::CreateGraphNode(const Session& session,
                                                      const GraphStepConnectionDefinition& connection,
                                                      const EpisodeDefinition& definition, Episode& graph) {
  const std::string& type = connection.PluginType;
  IServerGraphPlugin* plugin = FindPlugin(type);
  if (plugin == nullptr) {
    logger.Error("Missing Plugin type while creating Graph Node: {Plugin}", type);
    return {.Error = GraphTexts::MissingPluginWhileCreating(type)};
  }
  if (!definition.Data.contains(type)) {
    logger.Error("Missing Data structure for plugin type: {Plugin} with id: {StepId}", type, connection.StepId);
    return {.Error = GraphTexts::MissingDataStructure(type, connection.StepId)};
  }
  const std::string* text = FindNodeText(definition, type, connection.StepId);
  if (text == nullptr) {
    logger.Error("Missing step data for plugin type: {Plugin} with id: {StepId}", type, connection.StepId);
    return {.Error = GraphTexts::MissingStepData(type, connection.StepId)};
  }
  CreateGraphNodeResult result = plugin->Create(session, *text, graph.Id, connection.StepId);
  if (!result.HasError()) {
    // Appending at the end matters: StepEndRequest erases the ended node by a position taken
    // before the spawning.
    graph.Data[type].push_back({.StepId = connection.StepId, .EntityId = result.EntityId});
  }
  return result;
}

void EpisodeCreator::CreateOn(const Session& session, const MapDefinition& definition, const Map& map,
                              Id /*continentId*/) {
  if (definition.EpisodeSelection.IsEmpty()) {
    return;
  }
  const auto record = maps.Get(map.Id);
  // A map that already has an episode keeps it, so a repeated call makes no second graph.
  if (record == nullptr || record->EpisodeId) {
    return;
  }
  const std::optional<Id> episode = episodes.CreateGraph(session, definition.EpisodeSelection.DefinitionId);
  if (!episode) {
    logger.Error("Map definition {MapDefinitionId} names no episode that the definitions hold", definition.Id);
    return;
  }
  record->EpisodeId = *episode;
  maps.Save();
}

}  // namespace Tavrin::Lumex

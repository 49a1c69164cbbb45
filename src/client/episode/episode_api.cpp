/*
 * Holds the active graph and routes entity records to the plugin registered under their type text.
 * Records arrive by two paths: LoadGraph clears all plugins and refills them, while StepEndRequest
 * adds the newly spawned records to what they already hold. Both wait for every delivery before
 * they return, so a caller that resumes finds the plugins filled.
 */
#include "client/episode/episode_api.h"

#include <algorithm>
#include <vector>

namespace Tavrin::Lumex {

EpisodeApi::EpisodeApi(ClientServices services, StatisticsApi& statistics, RewardApi& rewardApi,
                       const DefinitionSet& definitions)
    : AApi(std::move(services)), definitions(definitions) {
  // The accessors dereference these three pointers unchecked, so each plugin needs a type text of
  // its own: a duplicate would leave its pointer null.
  quests = RegisterPlugin(std::make_unique<QuestClientGraphPlugin>(*this, statistics, definitions));
  onboarding = RegisterPlugin(std::make_unique<OnboardingClientGraphPlugin>(*this));
  rewards = RegisterPlugin(std::make_unique<RewardClientGraphPlugin>(*this, rewardApi));
}

template <typename Plugin>
Plugin* EpisodeApi::RegisterPlugin(std::unique_ptr<Plugin> plugin) {
  const std::string type(plugin->GetPluginType());
  if (plugins.contains(type)) {
    // The first registration of a type stays; the new plugin goes.
    logger.Error("{Plugin} is already registered", type);
    return nullptr;
  }
  // Taken before the move into the map. The plugin object itself stays where it is, so the pointer
  // holds as long as the map keeps the entry.
  Plugin* registered = plugin.get();
  plugins.try_emplace(type, std::move(plugin));
  return registered;
}

const EpisodeDefinition* EpisodeApi::DefinitionOf(Id definitionId) const {
  const EpisodeDefinition* definition = definitions.Find<EpisodeDefinition>(definitionId);
  if (definition == nullptr) {
    logger.Error("There is no episode definition with id {DefinitionId}", definitionId);
  }
  return definition;
}

Task<LoadGraphResponseData> EpisodeApi::LoadGraph(Id graphId) {
  LoadGraphResponseData answer = co_await serviceFacade.Ask(EpisodeActions::LoadGraph, {graphId});
  if (answer.HasError()) {
    logger.Error(answer.Error);
  }
  // Runs before the error check, so a failed load also leaves the plugins empty, in step with the
  // graph that is reset below.
  for (auto& [type, plugin] : plugins) {
    plugin->Clear();
  }
  if (answer.HasError() || answer.GraphObject == nullptr) {
    activeGraph.reset();
    co_return answer;
  }
  activeGraph = *answer.GraphObject;
  const EpisodeDefinition* definition = DefinitionOf(activeGraph->DefinitionId);
  std::vector<Task<>> deliveries;
  for (const auto& [type, nodes] : activeGraph->Data) {
    const auto plugin = plugins.find(type);
    if (plugin == plugins.end()) {
      logger.Error("Missing Plugin type : {Type} while loading Graph with id: {Id}", type, activeGraph->Id);
      continue;
    }
    const std::vector<PluginData>* records = answer.PluginData ? answer.PluginData->Find(type) : nullptr;
    // A type without records still gets a call with an empty list, since LoadData also hands the
    // plugin the new graph's definition. That definition may be null.
    deliveries.push_back(plugin->second->LoadData(records ? *records : std::vector<PluginData>(), definition));
  }
  co_await WhenAll(std::move(deliveries));
  co_return answer;
}

bool EpisodeApi::IsStartReward(Id rewardId) const {
  const EpisodeDefinition* definition = activeGraph ? DefinitionOf(activeGraph->DefinitionId) : nullptr;
  const std::vector<GraphNode>* nodes = activeGraph ? activeGraph->Data.Find(std::string(RewardPluginType)) : nullptr;
  if (definition == nullptr || nodes == nullptr) {
    return false;
  }
  // Two steps: find the node that carries this reward, then look for its step among the start
  // node's connections. If the node has StepId 7, a start connection to step 7 of the reward type
  // gives true; a connection to step 7 of another type does not count.
  const auto node = std::ranges::find(*nodes, rewardId, &GraphNode::EntityId);
  return node != nodes->end() && std::ranges::any_of(definition->StartNodeDefinition.StepConnections,
                                                     [&](const GraphStepConnectionDefinition& next) {
                                                       return next.StepId == node->StepId &&
                                                              next.PluginType == RewardPluginType;
                                                     });
}

Task<PluginResponseData> EpisodeApi::StepEndRequest(PluginData data) {
  PluginResponseData answer = co_await serviceFacade.Ask(EpisodeActions::StepEndRequest, {std::move(std::move(data))});
  // A refusal is not logged here, because EndStep in the plugin base logs it.
  if (answer.HasError() || !answer.PluginDatas) {
    co_return answer;
  }
  const EpisodeDefinition* definition = activeGraph ? DefinitionOf(activeGraph->DefinitionId) : nullptr;
  std::vector<Task<>> deliveries;
  for (const PluginData& record : *answer.PluginDatas) {
    const auto plugin = plugins.find(record.Type);
    if (plugin == plugins.end()) {
      logger.Error("A step end spawned a {Type} node, which has no plugin here", record.Type);
      continue;
    }
    deliveries.push_back(plugin->second->LoadData({record}, definition));
  }
  co_await WhenAll(std::move(deliveries));
  co_return answer;
}

}  // namespace Tavrin::Lumex

// The client's episode of the active map: it loads the graph, hands the entities of its active nodes to the plugin of
// each node type ("Quest", "Onboarding", "Reward"), and carries every step end that a plugin sends. Other features work
// with the plugins' entities, never with the graph itself.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "base/types/ordered_map.h"
#include "client/episode/graph_plugin.h"
#include "client/episode/onboarding_api.h"
#include "client/episode/quest_plugin.h"
#include "client/episode/reward_plugin.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/definition_set.h"

namespace Tavrin::Lumex {

class EpisodeServiceFacade final : public FeatureFacade<EpisodeActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class EpisodeApi final : public AApi<EpisodeServiceFacade>, public IClientPluginRequestSender {
 public:
  // Graph rewards are taken in through the reward API.
  EpisodeApi(ClientServices services, StatisticsApi& statistics, RewardApi& rewardApi,
             const DefinitionSet& definitions);

  // Replaces the whole picture: every plugin is cleared and refilled from the answer.
  Task<LoadGraphResponseData> LoadGraph(Id graphId);
  // The entities of the nodes a step end spawned reach their plugins before the answer returns.
  Task<PluginResponseData> StepEndRequest(PluginData data) override;

  // Null, and logged, for a type without a plugin; null for a plugin of another kind.
  template <typename Plugin>
  Plugin* GetPlugin(std::string_view key) const {
    const auto found = plugins.find(std::string(key));
    if (found == plugins.end()) {
      logger.Error("{Key} is not registered", key);
      return nullptr;
    }
    return dynamic_cast<Plugin*>(found->second.get());
  }

  QuestClientGraphPlugin& Quests() const { return *quests; }
  OnboardingClientGraphPlugin& Onboarding() const { return *onboarding; }
  RewardClientGraphPlugin& Rewards() const { return *rewards; }
  // Null before the first load.
  const Episode* ActiveGraph() const { return activeGraph ? &*activeGraph : nullptr; }
  // Whether the graph reward is one that the active graph's start node spawned, as a map's welcome gift is, rather than
  // one that a step the player ended led to.
  bool IsStartReward(Id rewardId) const;

 private:
  template <typename Plugin>
  Plugin* RegisterPlugin(std::unique_ptr<Plugin> plugin);
  const EpisodeDefinition* DefinitionOf(Id definitionId) const;

  const DefinitionSet& definitions;
  OrderedMap<std::string, std::unique_ptr<IClientGraphPlugin>> plugins;
  QuestClientGraphPlugin* quests = nullptr;
  OnboardingClientGraphPlugin* onboarding = nullptr;
  RewardClientGraphPlugin* rewards = nullptr;
  std::optional<Episode> activeGraph;
  Logger logger = LogManager::GetLogger("EpisodeApi");
};

}  // namespace Tavrin::Lumex

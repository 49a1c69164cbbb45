// The reward nodes of an episode on the server. A spawned reward node rolls its table into a pending graph reward; the
// claim grants the table through the reward distributor and ends the node's step. A claim the warehouse cannot take
// is refused and the reward stays pending.
#pragma once

#include "framework/content/data_repository.h"
#include "model/common/definition_set.h"
#include "model/episode/graph_reward.h"
#include "server/episode/graph_plugin.h"
#include "server/level/player_level_service.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

class GraphRewardRepository final : public ADataRepository<GraphReward> {
 public:
  using ADataRepository::ADataRepository;
};

class RewardServerPlugin final : public AServerGraphPlugin<RewardNodeDefinition, GraphReward, GraphRewardRepository> {
 public:
  RewardServerPlugin(GraphRewardRepository& rewards, RewardDistributor& distributor, ExperienceDistributor& roller,
                     const DefinitionSet& definitions);

  std::string_view GetPluginType() const override { return RewardPluginType; }

 private:
  // Refused when the node names no reward table.
  CreateGraphNodeResult OnCreate(const Session& session, const RewardNodeDefinition& node, Id graphId,
                                 Id stepId) override;
  GraphStepResult OnClaim(Context& context, const std::string& data);

  RewardDistributor& distributor;
  ExperienceDistributor& roller;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex

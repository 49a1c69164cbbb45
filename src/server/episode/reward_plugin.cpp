/*
 * Rolls a reward when its node is spawned and hands it out when the player claims it. The rolled
 * table is kept in the repository between the two, so the claim grants what was decided at
 * creation. A claim passes through parsing, lookup and distribution, and any refusal on the way
 * returns before the stored reward is removed.
 */
#include "server/episode/reward_plugin.h"

#include <fmt/format.h>

#include "base/strings.h"

namespace Tavrin::Lumex {

RewardServerPlugin::RewardServerPlugin(GraphRewardRepository& rewards, RewardDistributor& distributor,
                                       ExperienceDistributor& roller, const DefinitionSet& definitions)
    : AServerGraphPlugin(rewards, LogManager::GetLogger("RewardServerPlugin")),
      distributor(distributor),
      roller(roller),
      definitions(definitions) {
  RegisterAction(
      ClaimRewardAction, [](const std::string& data) { return FromJson<ClaimRewardRerewardData>(data).RewardId; },
      [this](Context& context, const std::string& data) { return OnClaim(context, data); });
}

CreateGraphNodeResult RewardServerPlugin::OnCreate(const Session& session, const RewardNodeDefinition& node, Id graphId,
                                                   Id /*stepId*/) {
  const RewardTableDefinition* table = definitions.Find<RewardTableDefinition>(node.RewardTableDefinitionId);
  if (table == nullptr) {
    return {.Error = GraphRewardTexts::TableNotFound(node.RewardTableDefinitionId)};
  }
  auto reward = std::make_shared<GraphReward>();
  reward->GraphId = graphId;
  // Rolling here rather than in OnClaim fixes the outcome: a claim that is refused and tried again
  // meets the same table, not a new roll.
  reward->RewardTable = roller.Roll(session, *table);
  repository.Add(reward);
  repository.Save();
  return {.EntityId = reward->Id, .Type = std::string(RewardPluginType)};
}

GraphStepResult RewardServerPlugin::OnClaim(Context& context, const std::string& data) {
  const Session& session = context.Session;
  // Blank input gets its own error text, apart from the one for data that fails to parse.
  if (IsBlank(data)) {
    std::string error = fmt::format("Session Id: {0}, User Id: {1}, Incoming data is null or white space",
                                    session.SessionId, session.UserId);
    logger.Error(error);
    return {.Error = std::move(error)};
  }
  Id rewardId = 0;
  // Only JsonError becomes a refusal here; another exception type would pass through to the
  // caller.
  try {
    rewardId = FromJson<ClaimRewardRerewardData>(data).RewardId;
  } catch (const JsonError&) {
    std::string error =
        fmt::format("Session Id: {0}, User Id: {1}, Deserialized data are null", session.SessionId, session.UserId);
    logger.Error(error);
    return {.Error = std::move(error)};
  }
  const auto reward = repository.Get(rewardId);
  if (reward == nullptr) {
    logger.Error("Session Id: {0}, User Id: {1}, Reward Repository could not find reward with Id: {2}",
                 context.Session.SessionId, context.Session.UserId, rewardId);
    return {.Error = GraphRewardTexts::NotFound(rewardId)};
  }
  // An empty table is logged but not refused. It still goes to the distributor, so the step can
  // end instead of staying stuck on a reward with nothing in it.
  if (reward->RewardTable.Rewards.empty()) {
    logger.Warning("Session Id: {0}, User Id: {1}, GraphId: {2}, Rewards count is 0", context.Session.SessionId,
                   context.Session.UserId, reward->GraphId);
  }
  const DataResult<Reward> granted = distributor.Distribute(context, reward->RewardTable, nullptr);
  if (granted.HasError()) {
    return {.Error = granted.Error()};
  }
  // The answer data carries what the distributor reports as granted, not the table that was
  // rolled.
  auto grantedData = std::make_shared<GraphRewardGrantedData>();
  grantedData->RewardId = reward->Id;
  grantedData->Reward = granted.Data();
  context.Add(std::move(grantedData));
  // Removal follows the grant, so a failed distribution keeps the reward and a second claim after
  // success finds nothing to grant.
  repository.Remove(reward->Id);
  repository.Save();
  return {.GraphPluginEntity = GraphEntityKey{reward->Id, reward->GraphId}};
}

}  // namespace Tavrin::Lumex

#include "client/episode/reward_plugin.h"

namespace Tavrin::Lumex {

namespace {

// The reward the server says it granted for this claim, if its answer carries it.
const Reward* GrantedReward(const PluginResponseData& answer, Id rewardId) {
  for (const auto& record : answer.ContextData) {
    const auto* granted = dynamic_cast<const GraphRewardGrantedData*>(record.get());
    if (granted != nullptr && granted->RewardId == rewardId) {
      return &granted->Reward;
    }
  }
  return nullptr;
}

}  // namespace

RewardClientGraphPlugin::RewardClientGraphPlugin(IClientPluginRequestSender& sender, RewardApi& rewards)
    : AClientGraphPlugin(sender, LogManager::GetLogger("RewardClientGraphPlugin")), rewards(rewards) {}

Task<> RewardClientGraphPlugin::OnEntityReceived(GraphReward reward) {
  if (showRewardAction) {
    showRewardAction(reward);
  }
  co_return;
}

Task<PluginResponseData> RewardClientGraphPlugin::ClaimReward(Id rewardId) {
  if (!data.contains(rewardId)) {
    co_return PluginResponseData(GraphRewardTexts::NotHeld(rewardId));
  }
  EndedStep ended = co_await EndStep(rewardId, ClaimRewardAction, ClaimRewardRerewardData{rewardId},
                                     GraphRewardTexts::Missing(rewardId));
  if (!ended.Ended) {
    co_return ended.Answer;
  }
  // The server granted the whole table, trains, dispatchers and chests included; without its record of that, only the
  // table's currencies can be taken in.
  const Reward* granted = GrantedReward(ended.Answer, rewardId);
  const Reward converted = granted != nullptr ? Reward() : rewards.ConvertRewardTable(&ended.Ended->RewardTable);
  if (granted == nullptr) {
    logger.Error("The claim of reward {Id} did not say what it granted", rewardId);
  }
  rewards.Distribute(granted != nullptr ? *granted : converted, std::string(GraphRewardSource));
  co_return ended.Answer;
}

}  // namespace Tavrin::Lumex

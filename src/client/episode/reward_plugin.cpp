#include "client/episode/reward_plugin.h"

namespace Tavrin::Lumex {

RewardClientGraphPlugin::RewardClientGraphPlugin(IClientPluginRequestSender& sender, ClientStock& stock,
                                                 PlayerLevelApi* levels)
    : AClientGraphPlugin(sender, LogManager::GetLogger("RewardClientGraphPlugin")), stock(stock), levels(levels) {}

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
  // The server granted the whole table: its currencies, whose resources took room, and its experience.
  stock.GrantedWithRoom(CurrencyGrantOf(ended.Ended->RewardTable));
  std::int32_t experience = 0;
  for (const RewardRow& row : ended.Ended->RewardTable.Rewards) {
    if (row.Reference.Type == ExperienceRewardType) {
      experience += row.Amount;
    }
  }
  if (experience > 0 && levels != nullptr) {
    levels->IncreaseExperience(experience, std::string(GraphRewardSource));
  }
  co_return ended.Answer;
}

}  // namespace Tavrin::Lumex

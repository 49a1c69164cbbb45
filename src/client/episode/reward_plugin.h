// The client's pending rewards of the active episode: each reward node the episode reaches waits here with its rolled
// table until the player claims it; the claim ends the node's step and takes in what the server granted.
#pragma once

#include <functional>

#include "client/episode/graph_plugin.h"
#include "client/reward/reward_api.h"
#include "model/episode/graph_reward.h"

namespace Tavrin::Lumex {

class RewardClientGraphPlugin final : public AClientGraphPlugin<GraphReward> {
 public:
  using ShowRewardAction = std::function<void(const GraphReward& reward)>;

  RewardClientGraphPlugin(IClientPluginRequestSender& sender, RewardApi& rewards);

  std::string_view GetPluginType() const override { return RewardPluginType; }

  bool IsRewardAvailable() const { return !data.empty(); }
  // The first pending reward, or null.
  const GraphReward* GetReward() const { return data.empty() ? nullptr : &data.begin()->second; }
  // Refused at once, sending nothing, for a reward the plugin does not hold; a refusal keeps it pending.
  Task<PluginResponseData> ClaimReward(Id rewardId);

  // Told of every reward that arrives, until unsubscribed.
  void OnShowRewardSubscribe(ShowRewardAction action) { showRewardAction = std::move(action); }
  void OnShowRewardUnsubscribe() { showRewardAction = {}; }

 private:
  Task<> OnEntityReceived(GraphReward reward) override;
  void OnClear() override {}

  RewardApi& rewards;
  ShowRewardAction showRewardAction;
};

}  // namespace Tavrin::Lumex

/*
 * Picks the screen for a reward by testing two candidates in order, with the caller's hasScreen
 * saying which of them exist.
 */
#include "screens/rewards/reward_opening.h"

#include "screens/gacha/gacha_screen_names.h"
#include "screens/rewards/reward_screen_names.h"

namespace Tavrin::Lumex {

bool RevealedInGacha(const Reward& reward, const RewardTableDefinition* drawnFrom) {
  // Without trains, a two-row table still qualifies and a one-row table or a null one does not.
  return !reward.TrainReceiveResults.empty() || (drawnFrom && drawnFrom->RewardRowDefinitions.size() >= 2);
}

std::optional<ScreenOpening> RewardOpening(const Reward& reward,
                                           const std::function<bool(const std::string&)>& hasScreen,
                                           const RewardTableDefinition* drawnFrom) {
  // The reveal receives an event wrapping the reward, the basic screen the reward itself.
  if (RevealedInGacha(reward, drawnFrom) && hasScreen(ScreenNames::GachaReveal)) {
    return ScreenOpening(ScreenNames::GachaReveal, GachaRewardOpenEvent{.Reward = reward});
  }
  if (hasScreen(ScreenNames::BasicReward)) {
    return ScreenOpening(ScreenNames::BasicReward, reward);
  }
  return std::nullopt;
}

}  // namespace Tavrin::Lumex

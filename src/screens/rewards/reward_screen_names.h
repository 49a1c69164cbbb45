// The reward screens' names and what each opens with: the level-up reward its data or nothing (it reads the level
// itself), the reward graph's reward its node's reward, the quest reward its data, the gacha chest nothing and the
// basic reward the reward it shows.
#pragma once

#include "framework/navigation/screen.h"
#include "screens/rewards/reward_screen_data.h"

namespace Tavrin::Lumex {

struct GraphReward;

namespace ScreenNames {
inline constexpr Screen<Plain, RewardScreenDataPtr> LevelUpReward{"LevelUpRewardScreenState"};
inline constexpr Screen<Lumex::GraphReward> GraphReward{"GraphBasicRewardScreenState"};
inline constexpr Screen<RewardScreenDataPtr> QuestReward{"QuestRewardScreenState"};
inline constexpr Screen<Plain> GatchaReward{"GatchaBasicRewardScreenState"};
inline constexpr Screen<Reward> BasicReward{"BasicRewardScreenState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex

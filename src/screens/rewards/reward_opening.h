// The screen that a screen opens on what a claim brought: the trains' reveal or the reward screen.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "framework/navigation/screen.h"
#include "model/reward/reward_table.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// Whether the trains' reveal shows a reward: it brings trains, or it was drawn from a table of several rows.
bool RevealedInGacha(const Reward& reward, const RewardTableDefinition* drawnFrom = nullptr);

// The trains' reveal where it shows the reward and the game has it, else the reward screen where the game has that;
// none where it has neither.
std::optional<ScreenOpening> RewardOpening(const Reward& reward,
                                           const std::function<bool(const std::string&)>& hasScreen,
                                           const RewardTableDefinition* drawnFrom = nullptr);

}  // namespace Tavrin::Lumex

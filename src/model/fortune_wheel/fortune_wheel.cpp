/*
 * Picks the tile a wheel spin lands on, either by a forced place or by a draw in which each tile's
 * share is its weight over the sum of all weights. The answer points into the caller's list, which
 * must outlive it.
 */
#include "model/fortune_wheel/fortune_wheel.h"

#include "framework/services/log_manager.h"

namespace Tavrin::Lumex {

const FortuneWheelRewardDefinition* RewardLottery(std::span<const FortuneWheelRewardDefinition> rewards,
                                                  std::int32_t forced, IRandom& random) {
  const Logger logger = LogManager::GetLogger("FortuneWheelService");
  // Places count from zero here, and a negative one means a normal draw.
  if (forced >= 0 && forced < FortuneWheelForcedRewardCount) {
    return static_cast<std::size_t>(forced) < rewards.size() ? &rewards[static_cast<std::size_t>(forced)] : nullptr;
  }
  if (rewards.empty()) {
    logger.Error(std::string(FortuneWheelNoRewards));
    return nullptr;
  }
  double sum = 0;
  for (const FortuneWheelRewardDefinition& tile : rewards) {
    sum += tile.Chance;
  }
  const auto total = static_cast<float>(sum);
  // Weights of 1, 3 and 6 total 10; a random 0.35 rolls 3.5, which passes the first tile's 1 and
  // stops at the second's 4.
  const double roll = random.NextDouble() * total;
  float running = 0;
  for (const FortuneWheelRewardDefinition& tile : rewards) {
    running += tile.Chance;
    if (roll <= running) {
      return &tile;
    }
  }
  logger.Error(
      "RewardLottery probably wrong rewards totalChance. Fallback (shouldn't reach here if totalChance is correct");
  // The list is known not to be empty by now, so a last tile exists.
  return &rewards.back();
}

}  // namespace Tavrin::Lumex

/*
 * Derives levels from the chart on each call and stores nothing; an empty chart gives 1 from both
 * functions.
 */
#include "model/level/player_level.h"

namespace Tavrin::Lumex {

std::int32_t LevelForExperience(const PlayerLevelDefinition& chart, std::int64_t experience) {
  std::int32_t level = 1;
  for (const auto& [number, descriptor] : chart.Levels) {
    if (experience < descriptor.Experience) {
      // Thresholds ascend, so no later row can be reached.
      break;
    }
    level = std::max(level, number);
  }
  return level;
}

std::int32_t HighestLevel(const PlayerLevelDefinition& chart) {
  std::int32_t highest = 1;
  for (const auto& [number, descriptor] : chart.Levels) {
    highest = std::max(highest, number);
  }
  return highest;
}

}  // namespace Tavrin::Lumex

/*
 * Builds the lines of the upgrade dialog that depend on two level rows, with the markup tags
 * already inside. The functions share no state. Those that compare slot counts or time multipliers
 * return an empty string when nothing changes, while the level line is always produced.
 */
#include "screens/long_distance/long_distance_texts.h"

#include <cmath>

#include <fmt/format.h>

namespace Tavrin::Lumex::LongDistanceDestinationLocalizationConstants {

std::string UpgradeToLevel(std::int32_t previousLevel, std::int32_t newLevel) {
  return fmt::format("<size=42>Level: {} <#28AC7C> -> {}", previousLevel, newLevel);
}

std::string SlotCount(std::int32_t previousNumberOfSlots, std::int32_t newNumberOfSlots) {
  if (previousNumberOfSlots == newNumberOfSlots) {
    return {};
  }
  return fmt::format("<size=28><#000000>Long destination slot: <#28AC7C>+{}",
                     std::int64_t{newNumberOfSlots} - previousNumberOfSlots);
}

std::string RewardSlotCount(std::int32_t previousNumberOfSlots, std::int32_t newNumberOfSlots) {
  if (previousNumberOfSlots == newNumberOfSlots) {
    return {};
  }
  return fmt::format("<size=28><#000000>Reward slot: <#28AC7C>+{}",
                     std::int64_t{newNumberOfSlots} - previousNumberOfSlots);
}

std::string TaskTime(float currentTimeMultiplier, float newTimeMultiplier) {
  if (currentTimeMultiplier == newTimeMultiplier) {
    return {};
  }
  // The drop is counted in points of the unscaled time, not relative to the current trip: 0.8 to
  // 0.6 gives 20, not 25.
  const float percent = (currentTimeMultiplier - newTimeMultiplier) * 100.0f;
  return fmt::format("<size=28>Travel time: <#28AC7C>{}% <#000000>faster", std::lround(percent));
}

}  // namespace Tavrin::Lumex::LongDistanceDestinationLocalizationConstants

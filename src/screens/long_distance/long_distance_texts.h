// The fixed texts of the long-distance line's upgrade dialog. They carry the text engine's size and colour tags and
// are shown as they stand, not looked up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Tavrin::Lumex::LongDistanceDestinationLocalizationConstants {

inline constexpr std::string_view UpgradeDialogHeader = "Upgrade Long Distance Destination";
inline constexpr std::string_view Upgrade = "Upgrade";
inline constexpr std::string_view UpgradeIcon = "Icon_Upgrade";

std::string UpgradeToLevel(std::int32_t previousLevel, std::int32_t newLevel);
// Each is empty when the two are equal.
std::string SlotCount(std::int32_t previousNumberOfSlots, std::int32_t newNumberOfSlots);
std::string RewardSlotCount(std::int32_t previousNumberOfSlots, std::int32_t newNumberOfSlots);
// How much faster a trip becomes, in whole percent rounded to the nearest: 0.9 to 0.8 is 10%, although the difference
// in single precision lies just below it.
std::string TaskTime(float currentTimeMultiplier, float newTimeMultiplier);

}  // namespace Tavrin::Lumex::LongDistanceDestinationLocalizationConstants

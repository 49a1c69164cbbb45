/*
 * Chooses, prunes and totals a slot's rewards, with its Assignment deciding the rule. While that
 * is empty, expiry times govern the queue; once it is filled, the front entry is answered whatever
 * the time. KeepOnlyTripReward changes only the rewards, so its caller must fill Assignment.
 */
#include "model/long_distance/long_distance.h"

#include <algorithm>

namespace Tavrin::Lumex {

const LongDistanceDestinationLevelDefinition* LongDistanceDestinationDefinition::LevelRow(std::int64_t level) const {
  const auto found = std::ranges::find(LevelDefinitions, level, &LongDistanceDestinationLevelDefinition::Level);
  return found == LevelDefinitions.end() ? nullptr : &*found;
}

LongDistanceDestinationSlotReward* GetCurrentSlotReward(LongDistanceDestinationSlot& slot, DateTime now) {
  if (slot.IsUnderWay()) {
    return slot.RewardSlots.empty() ? nullptr : &slot.RewardSlots.front();
  }
  LongDistanceDestinationSlotReward* earliest = nullptr;
  for (LongDistanceDestinationSlotReward& entry : slot.RewardSlots) {
    // Scans the whole queue, so its order need not be trusted: with expiries 30, 10, 20 and now at
    // 20, the third entry wins.
    if (!entry.HasExpired(now) && (earliest == nullptr || entry.Expiration < earliest->Expiration)) {
      earliest = &entry;
    }
  }
  return earliest;
}

const LongDistanceDestinationSlotReward* GetCurrentSlotReward(const LongDistanceDestinationSlot& slot, DateTime now) {
  // Sound only while the other overload never writes to the slot.
  return GetCurrentSlotReward(const_cast<LongDistanceDestinationSlot&>(slot), now);  // NOLINT
}

void RemoveExpiredRewards(LongDistanceDestinationSlot& slot, DateTime now) {
  if (slot.IsUnderWay()) {
    return;
  }
  std::erase_if(slot.RewardSlots,
                [now](const LongDistanceDestinationSlotReward& entry) { return entry.HasExpired(now); });
}

RewardTable GetRewardTableByLevel(const LongDistanceDestinationSlotReward& entry, std::int32_t count) {
  RewardTable table;
  if (!entry.CommonRewards.empty()) {
    table.RewardInfo = entry.CommonRewards.front().RewardInfo;
  }
  // A negative count must become 0 before the unsigned cast, or it would turn huge and pay all
  // tables.
  const auto tables = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), entry.CommonRewards.size());
  for (std::size_t index = 0; index < tables; ++index) {
    table.AddRange(entry.CommonRewards[index]);
  }
  return table;
}

// Taken by value, so an entry of this same queue survives its replacement.
void KeepOnlyTripReward(LongDistanceDestinationSlot& slot, LongDistanceDestinationSlotReward entry) {
  entry.Expiration = DateTime::MaxValue();
  slot.RewardSlots = {std::move(entry)};
}

}  // namespace Tavrin::Lumex

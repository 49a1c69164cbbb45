#include "model/long_distance/long_distance.h"

#include <algorithm>

#include <fmt/format.h>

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
    if (!entry.HasExpired(now) && (earliest == nullptr || entry.Expiration < earliest->Expiration)) {
      earliest = &entry;
    }
  }
  return earliest;
}

const LongDistanceDestinationSlotReward* GetCurrentSlotReward(const LongDistanceDestinationSlot& slot, DateTime now) {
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
  const auto tables = std::min<std::size_t>(static_cast<std::size_t>(std::max(count, 0)), entry.CommonRewards.size());
  for (std::size_t index = 0; index < tables; ++index) {
    table.AddRange(entry.CommonRewards[index]);
  }
  return table;
}

void KeepOnlyTripReward(LongDistanceDestinationSlot& slot, LongDistanceDestinationSlotReward entry) {
  entry.Expiration = DateTime::MaxValue();
  slot.RewardSlots = {std::move(entry)};
}

namespace LongDistanceTexts {
std::string TrainOnMission(Id trainId) {
  return fmt::format("Train with id {} is already on mission sir!", trainId);
}
std::string SlotCantBeFound(Id slotId) {
  return fmt::format("TrainSlot with id {} cant be found", slotId);
}
std::string SlotHasAssignment(Id slotId) {
  return fmt::format("Long distance slot with id {} already has an assignment", slotId);
}
std::string SlotDefinitionCantBeFound(Id definitionId) {
  return fmt::format("LDD Slot Definition with id {} cant be found", definitionId);
}
std::string DestinationCantBeFound(Id destinationId) {
  return fmt::format("LDD with id {} cant be found", destinationId);
}
std::string DefinitionCantBeFound(Id definitionId) {
  return fmt::format("LDD Definition with id {} cant be found", definitionId);
}
std::string LevelRowCantBeFound(std::int64_t level, Id definitionId) {
  return fmt::format("LevelDefinition for Level [{}] for LDD with ID {} cant be found", level, definitionId);
}
std::string TrainDefinitionCantBeFound(Id definitionId) {
  return fmt::format("Train Definition with id {} cant be found", definitionId);
}
std::string ClaimSlotNotFound(Id slotId) {
  return fmt::format("LongDistanceDestinationSlot with id {} was not found", slotId);
}
std::string ClaimSlotDefinitionNotFound(Id definitionId) {
  return fmt::format("LongDistanceDestinationSlotDefinition with id {} was not found", definitionId);
}
std::string LevelDefinitionNotFound(std::int64_t level, Id definitionId) {
  return fmt::format("Level Definition of Level [{}] for LDD Definition with ID {} could not be found.", level,
                     definitionId);
}
std::string NoCurrentReward(Id slotId) {
  return fmt::format("Long distance slot with id {} has no reward to earn", slotId);
}
std::string NotOnThisSlot(Id trainId) {
  return fmt::format("Train with id {} is not on a long-distance trip", trainId);
}
std::string SlotNotOnApiLevel(Id slotId) {
  return fmt::format("ldd slot with id {} was not found on api level", slotId);
}
}  // namespace LongDistanceTexts

}  // namespace Tavrin::Lumex

/*
 * Draws a chest's slots, reads the slot under the cursor and rewinds the cursor. Nothing here
 * moves the cursor forward or records a claim, so the caller updates Index and LastClaim itself.
 */
#include "model/chest/chest.h"

namespace Tavrin::Lumex {

const ChestReward* CurrentSlot(const Chest& chest) {
  if (chest.Index < 0 || static_cast<std::size_t>(chest.Index) >= chest.Rewards.size()) {
    return nullptr;
  }
  return &chest.Rewards[static_cast<std::size_t>(chest.Index)];
}

void ResetIndex(Chest& chest, const ChestDefinition& definition, DateTime now) {
  switch (definition.ResetType) {
    case ResetType::Daily:
      // Compares calendar dates, not elapsed time: a claim at 23:59 resets one minute later, at
      // midnight.
      if (chest.LastClaim.Date() < now.Date()) {
        chest.Index = 0;
      }
      break;
    case ResetType::Hourly:
      // Measured as a span, so that a claim at the smallest date cannot overflow.
      if (now - chest.LastClaim >= TimeSpan::FromSeconds(definition.ResetTime)) {
        chest.Index = 0;
      }
      break;
  }
}

std::pair<std::optional<Selection<RewardTableDefinition>>, bool> GetRewardTableDefinition(
    const ChestDefinition& definition, std::size_t index, IRandom& random) {
  const double roll = random.NextDouble();
  // A slot past the end of the list gets chance 1, the normal table. With 0.7, a roll of 0.7 is
  // still normal and 0.71 makes a video slot.
  const double chance = index < definition.RewardChancesPerIndex.size() ? definition.RewardChancesPerIndex[index] : 1;
  if (roll <= chance) {
    return {definition.RewardTableSelection, false};
  }
  const auto& video = definition.RewardTableSelectionsVideo;
  if (video.empty()) {
    return {std::nullopt, true};
  }
  const auto pick = random.Next(static_cast<std::int32_t>(video.size()));
  return {video[static_cast<std::size_t>(pick)], true};
}

}  // namespace Tavrin::Lumex

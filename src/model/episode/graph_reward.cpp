/*
 * Builds the messages about graph rewards and their tables, each with the id concerned filled in.
 */
#include "model/episode/graph_reward.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::GraphRewardTexts {

std::string NotFound(Id rewardId) {
  return fmt::format("Reward Repository could not find reward with Id: {}", rewardId);
}

std::string TableNotFound(Id tableId) {
  return fmt::format("Reward table definition with id: {} was not found", tableId);
}

// Worded apart from `NotFound`, so the text alone tells the two cases apart: id 7 gives "AReward
// with id: 7 doesnt exist".
std::string NotHeld(Id rewardId) {
  return fmt::format("AReward with id: {} doesnt exist", rewardId);
}

std::string Missing(Id rewardId) {
  return fmt::format("Missing Reward with id {}", rewardId);
}

}  // namespace Tavrin::Lumex::GraphRewardTexts

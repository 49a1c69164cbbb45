/*
 * Builds the two refusal texts for gacha chests, one from a chest's id and one from a user's id.
 */
#include "model/reward/gatcha_chest_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::GatchaChestTexts {

std::string NotFound(Id chestId) {
  return fmt::format("Gatcha chest with id {} was not found", chestId);
}

std::string NoChestsOf(Id userId) {
  return fmt::format("Gatcha chests of user {} could not be loaded", userId);
}

}  // namespace Tavrin::Lumex::GatchaChestTexts

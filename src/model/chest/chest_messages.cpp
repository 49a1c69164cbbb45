/*
 * Builds the refusal texts about chests by putting the given ids into fixed sentences; nothing is
 * looked up.
 */
#include "model/chest/chest_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::ChestTexts {

std::string NotFound(Id chestId) {
  return fmt::format("Chest with id {} was not found", chestId);
}

std::string NoneOnMap(Id mapId) {
  return fmt::format("Map {} has no chest", mapId);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Chest definition with id {} was not found", definitionId);
}

std::string Spent(Id chestId) {
  return fmt::format("Chest {} has no reward left until it resets", chestId);
}

// The text names the slot first, the reverse of the parameters: chest 7 with index 2 gives "Slot 2
// of chest 7".
std::string SlotWithoutTable(Id chestId, std::int32_t index) {
  return fmt::format("Slot {} of chest {} has no reward table", index, chestId);
}

}  // namespace Tavrin::Lumex::ChestTexts

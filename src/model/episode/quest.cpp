/*
 * Builds the messages about quests and their definitions, each with the id concerned filled in.
 */
#include "model/episode/quest.h"

#include <fmt/format.h>

namespace Tavrin::Lumex {

namespace QuestTexts {

std::string NotFound(Id questId) {
  return fmt::format("Quest with id: {} was not found", questId);
}

// Takes the id of the definition, not that of a player's quest as the other three do.
std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Quest definition with id: {} was not found", definitionId);
}

std::string NotHeld(Id questId) {
  return fmt::format("Quest with id: {} doesnt exist", questId);
}

std::string Missing(Id questId) {
  return fmt::format("Missing quest with id {}", questId);
}

}  // namespace QuestTexts

}  // namespace Tavrin::Lumex

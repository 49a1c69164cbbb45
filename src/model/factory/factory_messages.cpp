/*
 * Builds the refusal texts that carry an id, an index or a level, each by filling the braces of a
 * fixed pattern; no state is kept between calls.
 */
#include "model/factory/factory_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::FactoryTexts {

std::string FactoryNotFound(Id factoryId) {
  return fmt::format("Factory with id {} was not found", factoryId);
}

std::string RecipeNotFound(Id recipeId) {
  return fmt::format("Recipe definition with id {} was not found", recipeId);
}

// Both arguments have the same type, so swapping them would compile unnoticed. Level 3 against a
// required 5 reads "Player Level: 3 Required Level: 5".
std::string LevelTooLow(std::int64_t level, std::int64_t required) {
  return fmt::format("Player does not have required lv. Player Level: {} Required Level: {}", level, required);
}

std::string SlotNotFound(std::int64_t slotIndex) {
  return fmt::format("Factory slot with index {} was not found", slotIndex);
}

std::string SlotHasNoReward(std::int64_t slotIndex) {
  return fmt::format("Factory storage slot with index {} have no reward", slotIndex);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Factory definition with id {} was not found", definitionId);
}

std::string SlotAlreadyUnlocked(std::int64_t slotIndex) {
  return fmt::format("Factory storage slot with index {} is already unlocked", slotIndex);
}

std::string NoSlotPrice(std::int64_t row) {
  return fmt::format("Factory definition has no price for the place {}", row);
}

}  // namespace Tavrin::Lumex::FactoryTexts

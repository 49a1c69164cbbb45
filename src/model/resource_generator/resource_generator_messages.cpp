/*
 * Builds the refusal texts for resource generators by putting one id into a fixed sentence;
 * nothing is looked up and no state is kept.
 */
#include "model/resource_generator/resource_generator_messages.h"

#include <fmt/format.h>

namespace Tavrin::Lumex::ResourceGeneratorTexts {

std::string NotFound(Id generatorId) {
  return fmt::format("Resource generator with id {} was not found", generatorId);
}

std::string DefinitionNotFound(Id definitionId) {
  return fmt::format("Resource generator definition with id {} was not found", definitionId);
}

std::string CurrencyNotFound(Id currencyId) {
  return fmt::format("Currency definition with id {} was not found", currencyId);
}

// The id is the map's, not a generator's.
std::string NoneOnMap(Id mapId) {
  return fmt::format("Resource generators under map Id {} were not found", mapId);
}

std::string NotOnApiLevel(Id generatorId) {
  return fmt::format("resource generator with id {} was not found on api level", generatorId);
}

// The text speaks of a definition, but the id put into it is that of the generator whose
// definition is missing.
std::string DefinitionNotOnApiLevel(Id generatorId) {
  return fmt::format("resource generator definition with id {} was not found on api level", generatorId);
}

}  // namespace Tavrin::Lumex::ResourceGeneratorTexts

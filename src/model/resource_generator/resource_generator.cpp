#include "model/resource_generator/resource_generator.h"

#include <algorithm>

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

std::int32_t ProducedUnits(const ResourceGenerator& generator, const ResourceGeneratorDefinition& definition,
                           DateTime now) {
  if (definition.ProductionInSeconds <= 0 || definition.ProductionAmount <= 0 || definition.ResourceCapacity <= 0) {
    return 0;
  }
  const double elapsed = (now - generator.LastClaimed).TotalSeconds();
  if (elapsed <= 0) {
    return 0;
  }
  // The period goes through a float on its way, as the pin's preview does.
  const double period = static_cast<double>(static_cast<float>(definition.ProductionInSeconds));
  const double produced = elapsed / period * definition.ProductionAmount;
  return std::min(definition.ResourceCapacity, ClampToInt32(produced));
}

}  // namespace Tavrin::Lumex

/*
 * Decides whether a spawn's destination can be reached, from the unlock callback and the set of
 * placed definition ids kept under each destination type.
 */
#include "world/environment/destination_dependencies.h"

#include <algorithm>

namespace Tavrin::Lumex {

bool DestinationDependencyValidator::IsDestinationAvailable(const SpawnDefinition& spawn) const {
  // Without a callback every mini-zone counts as locked.
  if (!IsMiniZoneUnlocked || !IsMiniZoneUnlocked(spawn.MiniZoneName)) {
    return false;
  }
  // A spawn with no dependencies passes, since all_of is true for an empty list.
  return std::ranges::all_of(spawn.SpawnDependencies, [this](const SpawnDestinationDefinition& dependency) {
    const auto placed = DestinationsByDefinitionId.find(dependency.Type);
    return placed != DestinationsByDefinitionId.end() && placed->second.contains(dependency.Selection.DefinitionId);
  });
}

}  // namespace Tavrin::Lumex

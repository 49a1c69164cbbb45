/*
 * Places the branch offices of a map when it loads and offers their plain pins on each Update. An
 * office whose spawn or definition is not found, or whose spawn point the map lacks, is skipped,
 * and the rest still load.
 */
#include "world/environment/destinations/branch_office_environment.h"

namespace Tavrin::Lumex {

void BranchOfficeEnvironmentSubSystem::LoadAll(Id mapId) {
  // Without a source of offices the map simply has none; calling an empty std::function would
  // throw.
  if (!offices) {
    return;
  }
  for (const BranchOffice& office : offices(mapId)) {
    const SpawnDefinition* spawn = FindSpawnOf(definitions, office.SpawnInfo);
    if (spawn == nullptr) {
      continue;
    }
    const auto* definition =
        FindDefinitionOf<BranchOfficeDefinition>(definitions, office.DefinitionId, "branch office");
    if (definition == nullptr) {
      continue;
    }
    // Tested before Place, so that the log names both the point and the office.
    if (!context.SpawnPoints->DoesSpawnPointExist(spawn->Name)) {
      Log::Error(fmt::format("The map has no spawn point {} for branch office {}", spawn->Name, office.Id));
      continue;
    }
    Place(office.Id, {DestinationType, office.Id}, *spawn, definition->Asset3DKey, definition->Name,
          {.AssetKey = std::string(AssetKey), .ImageKey = definition->Asset2DKey});
  }
}

void BranchOfficeEnvironmentSubSystem::Load(Id id) {
  Log::Error(fmt::format("A branch office is not added during play (asked for {})", id));
}

void BranchOfficeEnvironmentSubSystem::Update() {
  OfferPlainPins();
}

}  // namespace Tavrin::Lumex

/*
 * Turns a map's spawn points into construction sites and removes a map's sites again. CreateOn
 * gathers the construction spawns of the map's definition and hands them to Create, which adds the
 * records and then saves the table.
 */
#include "server/construction/construction_creator.h"

#include <fmt/format.h>

#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

std::vector<Id> ConstructionCreator::Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId,
                                            Id continentId) {
  std::vector<Id> created;
  for (const SpawnDefinition* spawn : spawns) {
    const ConstructionDefinition* definition = definitions.Find<ConstructionDefinition>(spawn->Selection.DefinitionId);
    if (definition == nullptr) {
      continue;
    }
    auto site = std::make_shared<Construction>();
    // The site remembers its spawn point because the destination it later becomes is created at
    // that same point.
    site->SpawnInfo.SpawnDefinitionSelection = spawn->Id;
    site->MapId = mapId;
    site->ContinentId = continentId;
    site->DefinitionId = definition->Id;
    // The site is moved into the table, so its id is read from the pointer that Add returns.
    created.push_back(constructions.Add(std::move(site))->Id);
  }
  constructions.Save();
  return created;
}

void ConstructionCreator::CreateOn(const Session& /*session*/, const MapDefinition& definition, const Map& map,
                                   Id continentId) {
  Create(SpawnsOf(definition, definitions, &MiniZoneDefinition::Constructions), map.Id, continentId);
}

Result ConstructionCreator::Delete(Id mapId) {
  return RemoveMapSites(constructions, mapId,
                        fmt::format("construction Stations under map Id {} was not found", mapId));
}

}  // namespace Tavrin::Lumex

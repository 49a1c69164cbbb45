// Places a map's construction sites when the map is made, each at stage 0 with nothing delivered, and removes a map's
// sites.
#pragma once

#include <vector>

#include "server/construction/construction_service.h"

namespace Tavrin::Lumex {

class ConstructionCreator final : public IMapDestinations {
 public:
  ConstructionCreator(ConstructionRepository& constructions, const DefinitionSet& definitions)
      : constructions(constructions), definitions(definitions) {}

  // The ids of the sites made, in list order; spawn points naming no construction definition are skipped, and the
  // table is saved once, also when nothing was made.
  std::vector<Id> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId, Id continentId);

  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

  // Errs with "construction Stations under map Id {0} was not found" when the map has none.
  Result Delete(Id mapId);

 private:
  ConstructionRepository& constructions;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex

// Makes a factory where a construction site has turned into one: an idle producing slot, the queue places and storage
// slots that its definition gives from the start.
#pragma once

#include <memory>
#include <vector>

#include "model/map/spawn_info.h"
#include "server/factory/factory_service.h"

namespace Tavrin::Lumex {

class FactoryCreator {
 public:
  FactoryCreator(FactoryRepository& factories, const DefinitionSet& definitions)
      : factories(factories), definitions(definitions) {}

  // Null when the spawn point names no factory definition; then nothing is saved.
  std::shared_ptr<Factory> Create(const SpawnDefinition& spawn, Id continentId);
  // Spawn points naming no factory definition are skipped; the table is saved once.
  std::vector<std::shared_ptr<Factory>> Create(const std::vector<const SpawnDefinition*>& spawns, Id continentId);

 private:
  std::shared_ptr<Factory> Place(const SpawnDefinition& spawn, Id continentId);

  FactoryRepository& factories;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex

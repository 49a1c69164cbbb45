// Places resource generators where a construction site's last stage turns into one, and removes a map's generators.
#pragma once

#include <memory>
#include <vector>

#include "model/common/game_analytics.h"
#include "model/map/spawn_info.h"
#include "server/resource_generator/resource_generator_service.h"

namespace Tavrin::Lumex {

class ResourceGeneratorCreator {
 public:
  ResourceGeneratorCreator(ResourceGeneratorRepository& generators, const DefinitionSet& definitions,
                           IGameAnalytics& analytics, const IClock& clock)
      : generators(generators), definitions(definitions), analytics(analytics), clock(clock) {}

  // Null when the spawn point names no generator definition. A new generator counts from ten days ago, so it is as
  // good as full at its first claim.
  std::shared_ptr<ResourceGenerator> Create(const SpawnDefinition& spawn, Id mapId);
  // Skips the spawn points that name no generator definition; saves once.
  std::vector<std::shared_ptr<ResourceGenerator>> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId);

  // Errs with "Resource generators under map Id {0} were not found" when the active map has none.
  Result Delete(const Session& session);

 private:
  std::shared_ptr<ResourceGenerator> Place(const SpawnDefinition& spawn, Id mapId);
  void Announce(const std::vector<std::shared_ptr<ResourceGenerator>>& created);

  ResourceGeneratorRepository& generators;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  const IClock& clock;
};

}  // namespace Tavrin::Lumex

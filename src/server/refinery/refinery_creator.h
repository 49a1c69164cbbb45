// Places a map's refineries when the map is built, or one when a construction site turns into a refinery, and removes
// a map's refineries, releasing the trains sent to them and their dispatchers.
#pragma once

#include <memory>
#include <vector>

#include "server/map/continent_service.h"
#include "server/refinery/refinery_service.h"

namespace Tavrin::Lumex {

// A new refinery stands at level 1 with an empty store entry for each recipe input and the product, and one slot per
// buy row, unlocked when the row has no price.
Refinery NewRefinery(const RefineryDefinition& definition, const SpawnDefinition& spawn, Id mapId, Id continentId);

class RefineryCreator final : public IMapDestinations {
 public:
  RefineryCreator(RefineryRepository& refineries, TrainRepository& trains, TrainDispatcherService& dispatchers,
                  const DefinitionSet& definitions, IGameAnalytics& analytics)
      : refineries(refineries),
        trains(trains),
        dispatchers(dispatchers),
        definitions(definitions),
        analytics(analytics) {}

  // Null when the spawn point names no refinery definition; then nothing is saved.
  std::shared_ptr<Refinery> Create(const SpawnDefinition& spawn, Id mapId, Id continentId);
  // Spawn points that name no refinery definition are skipped; the table is saved once.
  std::vector<std::shared_ptr<Refinery>> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId,
                                                Id continentId);

  // Places the refineries that the new map's mini-zones list.
  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

  // Errs with "Refineries under map Id {0} was not found" when the active map has none, and names the refineries it
  // had to keep when a train sent to one is missing.
  Result Delete(const Session& session);

 private:
  std::shared_ptr<Refinery> Place(const SpawnDefinition& spawn, Id mapId, Id continentId);

  RefineryRepository& refineries;
  TrainRepository& trains;
  TrainDispatcherService& dispatchers;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  Logger logger =
      LogManager::GetLogger("Packages/com.tavrin.lumex.refinery-package/Runtime/Server/LifeCycle/RefineryCreator");
};

}  // namespace Tavrin::Lumex

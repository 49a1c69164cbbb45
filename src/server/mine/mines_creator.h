// Places a map's mines when the map is built, and removes them, releasing the trains sent to them and their
// dispatchers.
#pragma once

#include <memory>
#include <vector>

#include "server/mine/mine_service.h"

namespace Tavrin::Lumex {

// A new mine stands at level 1, full, its production not yet counted, unlocked when it has no unlock price.
Mine NewMine(const MineDefinition& definition, const SpawnDefinition& spawn, Id mapId, Id continentId);

class MinesCreator {
 public:
  MinesCreator(MineRepository& mines, TrainRepository& trains, TrainDispatcherService& dispatchers,
               const DefinitionSet& definitions, IGameAnalytics& analytics)
      : mines(mines), trains(trains), dispatchers(dispatchers), definitions(definitions), analytics(analytics) {}

  // Spawn points that name no mine definition place nothing.
  std::vector<std::shared_ptr<Mine>> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId,
                                            Id continentId);

  // Errs with "Mines under map Id {0} was not found" when the active map has none, and names the mines it had to keep
  // when a train sent to one is missing.
  Result Delete(const Session& session);

 private:
  MineRepository& mines;
  TrainRepository& trains;
  TrainDispatcherService& dispatchers;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  Logger logger = LogManager::GetLogger("Packages/com.tavrin.lumex.mine-package/Runtime/Server/LifeCycle/MinesCreator");
};

}  // namespace Tavrin::Lumex

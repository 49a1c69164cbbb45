// Places a map's quest stations when the map is made, or one where a construction site turns into a quest station,
// and removes a map's stations.
#pragma once

#include <memory>
#include <vector>

#include "model/common/definition_set.h"
#include "server/map/continent_service.h"
#include "server/quest_station/quest_station_service.h"

namespace Tavrin::Lumex {

class QuestStationCreator final : public IMapDestinations {
 public:
  QuestStationCreator(QuestStationRepository& stations, const DefinitionSet& definitions)
      : stations(stations), definitions(definitions) {}

  // Null when the spawn point names no quest station definition; then nothing is saved.
  std::shared_ptr<QuestStation> Create(const SpawnDefinition& spawn, Id mapId, Id continentId);
  // The ids of the stations made, in list order; spawn points naming no station definition are skipped, and the
  // table is saved once, also when nothing was made.
  std::vector<Id> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId, Id continentId);

  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

  // Errs with "Quest Stations under map Id {0} was not found" when the map has none.
  Result Delete(Id mapId);

 private:
  std::shared_ptr<QuestStation> Place(const SpawnDefinition& spawn, Id mapId, Id continentId);

  QuestStationRepository& stations;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex

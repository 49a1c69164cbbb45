/*
 * Turns spawn points into stored quest stations and removes those of a map. Both Create forms go
 * through Place, which adds a station to the repository without saving; the callers save, so a
 * whole map costs one save. CreateOn feeds the list form with the spawn points of the map
 * definition's mini-zones.
 */
#include "server/quest_station/quest_station_creator.h"

#include <fmt/format.h>

#include "server/assignment/map_removal.h"

namespace Tavrin::Lumex {

std::shared_ptr<QuestStation> QuestStationCreator::Place(const SpawnDefinition& spawn, Id mapId, Id continentId) {
  const QuestStationDefinition* definition = definitions.Find<QuestStationDefinition>(spawn.Selection.DefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  auto station = std::make_shared<QuestStation>();
  station->SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  station->MapId = mapId;
  station->ContinentId = continentId;
  station->DefinitionId = definition->Id;
  // A new station needs a task in hand; QuestStationService empties this field once the last task
  // of a station that doesn't repeat is claimed.
  station->CurrentQuestTask = CurrentQuestTask{};
  return stations.Add(std::move(station));
}

std::shared_ptr<QuestStation> QuestStationCreator::Create(const SpawnDefinition& spawn, Id mapId, Id continentId) {
  auto station = Place(spawn, mapId, continentId);
  if (station) {
    stations.Save();
  }
  return station;
}

std::vector<Id> QuestStationCreator::Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId,
                                            Id continentId) {
  std::vector<Id> created;
  for (const SpawnDefinition* spawn : spawns) {
    if (const auto station = Place(*spawn, mapId, continentId)) {
      created.push_back(station->Id);
    }
  }
  stations.Save();
  return created;
}

void QuestStationCreator::CreateOn(const Session& /*session*/, const MapDefinition& definition, const Map& map,
                                   Id continentId) {
  Create(SpawnsOf(definition, definitions, &MiniZoneDefinition::QuestStations), map.Id, continentId);
}

Result QuestStationCreator::Delete(Id mapId) {
  return RemoveMapSites(stations, mapId, fmt::format("Quest Stations under map Id {} was not found", mapId));
}

}  // namespace Tavrin::Lumex

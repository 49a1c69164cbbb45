/*
 * Makes a player's continent and maps and moves the player between them. ContinentCreator checks
 * its definitions and has MapCreator make the first map; ContinentService uses the same MapCreator
 * when the player unlocks a further one. SelectMap and UnlockAndSelectMap find the continent
 * through the session's active continent id, which LoadContinent sets, so they err while that id
 * names no continent. Zones open through OpenZonesUpTo, whether the player gains a level or enters
 * a map.
 */
#include "server/map/continent_service.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/map/continent_analytics.h"

namespace Tavrin::Lumex {

MapRepository::Pointer MapRepository::GetMapByDefinition(Id userId, Id mapDefinitionId) const {
  // Matches user and definition together. CreateMap asks here before it makes anything, which
  // keeps a player to one map per definition.
  return Table().FirstOrDefault(
      [&](Id, const Map& map) { return map.UserId == userId && map.Definition.DefinitionId == mapDefinitionId; });
}

// `list` is a pointer to member, so one walk serves whichever list of the mini-zone the caller
// names. A spawn point listed twice comes back twice.
std::vector<const SpawnDefinition*> SpawnsOf(const MapDefinition& map, const DefinitionSet& definitions,
                                             std::vector<Selection<SpawnDefinition>> MiniZoneDefinition::* list) {
  std::vector<const SpawnDefinition*> spawns;
  for (const ZoneDefinition& zone : map.ZoneDefinitions) {
    for (const MiniZoneDefinition& miniZone : zone.MiniZoneDefinitions) {
      for (const auto& spawn : miniZone.*list) {
        if (const SpawnDefinition* found = definitions.Find(spawn)) {
          spawns.push_back(found);
        }
      }
    }
  }
  return spawns;
}

// Zones are paired by name, and a defined zone that the map record lacks is passed over. Zones are
// only opened here, never shut. With a requirement of 5, level 4 leaves the zone closed and level
// 5 opens it; a second call at level 5 returns false, because the zone was open already.
bool OpenZonesUpTo(Map& map, const MapDefinition& definition, std::int32_t playerLevel) {
  bool opened = false;
  for (const ZoneDefinition& zoneDefinition : definition.ZoneDefinitions) {
    const auto zone = std::ranges::find(map.Zones, zoneDefinition.Name, &Zone::Name);
    if (zone != map.Zones.end() && !zone->IsUnlocked && playerLevel >= zoneDefinition.LevelRequirement) {
      zone->IsUnlocked = true;
      opened = true;
    }
  }
  return opened;
}

void MapCreator::OpenReachedZones(const Session& session, Map& map) {
  const MapDefinition* definition = definitions.Find(map.Definition);
  // Saves only when a zone really opened, so entering a map with nothing new writes nothing. A map
  // whose definition is gone stays as it is.
  if (definition != nullptr && OpenZonesUpTo(map, *definition, session.PlayerLevel)) {
    maps.Save();
  }
}

std::shared_ptr<Map> MapCreator::CreateMap(Session& session, Id mapDefinitionId, Id continentId) {
  // Tested before the definition is looked up, so a repeated call returns the stored map and makes
  // no second set of mines, depot or destinations.
  if (auto existing = maps.GetMapByDefinition(session.UserId, mapDefinitionId)) {
    OpenReachedZones(session, *existing);
    return existing;
  }
  const MapDefinition* definition = definitions.Find<MapDefinition>(mapDefinitionId);
  if (definition == nullptr) {
    return nullptr;
  }
  auto map = std::make_shared<Map>();
  map->Definition = mapDefinitionId;
  map->UserId = session.UserId;
  // Collected while the zones are walked but used further down, because the mines need the id of
  // the finished map.
  std::vector<const SpawnDefinition*> mineSpawns;
  for (const ZoneDefinition& zoneDefinition : definition->ZoneDefinitions) {
    Zone zone{.Name = zoneDefinition.Name, .IsUnlocked = zoneDefinition.IsUnlocked};
    for (const MiniZoneDefinition& miniZone : zoneDefinition.MiniZoneDefinitions) {
      zone.MiniZones.push_back({.Name = miniZone.Name, .IsUnlocked = miniZone.IsUnlocked});
      for (const auto& spawn : miniZone.Mines) {
        if (const SpawnDefinition* found = definitions.Find(spawn)) {
          mineSpawns.push_back(found);
        }
      }
    }
    map->Zones.push_back(std::move(zone));
  }
  // Runs after the zones are copied, since it looks them up by name, and before the map is added,
  // so the first save already holds the zones that the player's level opens beyond those the
  // definition starts open.
  OpenZonesUpTo(*map, *definition, session.PlayerLevel);
  maps.Add(map);
  maps.Save();
  mines.Create(mineSpawns, map->Id, continentId);
  // The depot is optional twice over: the definition may name no known spawn point, and the
  // creator may have been built without a depot service.
  if (const SpawnDefinition* depot = definitions.Find(definition->TrainStationSelection); depot && depots) {
    // A depot without its definition is a fault of the content: the map is made without it, and says why.
    if (Result made = depots->Create(session, *depot, map->Id, continentId); made.HasError()) {
      LogManager::GetLogger("ContinentService").Error("CreateMap: {Error}", made.Error);
    }
  }
  // Comes last, so each kind gets a map that is stored and has its zones.
  for (IMapDestinations* kind : kinds) {
    kind->CreateOn(session, *definition, *map, continentId);
  }
  return map;
}

// Touches the active map alone; the player's other maps catch up in OpenReachedZones when they are
// entered. Without an active map or its definition there is nothing to open, and that is not
// reported.
void ZoneUnlocker::LevelIncreased(const Session& session) {
  const auto map = maps.Get(session.ActiveMapId);
  const MapDefinition* definition = map ? definitions.Find(map->Definition) : nullptr;
  if (definition == nullptr) {
    return;
  }
  OpenZonesUpTo(*map, *definition, session.PlayerLevel);
  maps.Save();
}

Result ZoneUnlocker::UnlockMiniZone(const Session& session, std::string_view zone, std::string_view miniZone) {
  const auto map = maps.Get(session.ActiveMapId);
  if (!map) {
    return Result(fmt::format("Map with id: {} does not exist.", session.ActiveMapId));
  }
  // A mini-zone that is already open answers so before the definition is looked at. A closed one
  // must be known to both the map record and the definition, and nothing changes until both are
  // found.
  MiniZone* found = FindMiniZone(*map, zone, miniZone);
  if (found != nullptr && found->IsUnlocked) {
    return Result("Already Unlocked");
  }
  const MapDefinition* definition = definitions.Find(map->Definition);
  if (found == nullptr || definition == nullptr || FindMiniZoneDefinition(*definition, zone, miniZone) == nullptr) {
    return Result("Could not find MiniZone");
  }
  found->IsUnlocked = true;
  maps.Save();
  return {};
}

Result ContinentCreator::CreateContinent(Session& session, Id continentDefinitionId) {
  const ContinentDefinition* definition = definitions.Find<ContinentDefinition>(continentDefinitionId);
  if (definition == nullptr) {
    return Result("ContinentDefinition not found");
  }
  // The emptiness test has to come first, as front() on an empty list is undefined. CreateMap
  // returns null only when the definition is lacking, so this check is also what lets the code
  // below use the new map without testing it.
  if (definition->MapDefinitions.empty() || definitions.Find(definition->MapDefinitions.front()) == nullptr) {
    return Result(fmt::format("First map of continent definition {} was not found", continentDefinitionId));
  }
  const SpawnDefinition* warehouseSpawn = definitions.Find(definition->WarehouseSelection);
  if (warehouseSpawn == nullptr) {
    return Result(
        fmt::format("warehouse spawn definition with id{} not found", definition->WarehouseSelection.DefinitionId));
  }

  // The warehouse is two steps away: the continent names a spawn point, and the spawn point's own
  // selection names the warehouse definition. Both must resolve.
  if (definitions.Find<WarehouseDefinition>(warehouseSpawn->Selection.DefinitionId) == nullptr ||
      definitions.Find(definition->DispatchingCenter) == nullptr) {
    return Result(
        fmt::format("Warehouse or dispatching centre of continent definition {} was not found", continentDefinitionId));
  }

  auto continent = std::make_shared<Continent>();
  continent->UserId = session.UserId;
  continent->Definition = continentDefinitionId;
  // Added before its contents are made, because the map, the dispatching centre and the warehouse
  // are each given the continent's id.
  continents.Add(continent);
  const auto map = maps.CreateMap(session, definition->MapDefinitions.front().DefinitionId, continent->Id);
  continent->Maps = {map->Id};
  continent->ActiveMap = map->Id;
  continent->TrainDispatcherCenterId =
      dispatchers.Create(session, definition->DispatchingCenter.DefinitionId, continent->Id)->Id;
  warehouses.Create(session, *warehouseSpawn, continent->Id);
  // Saved at the end, when the ids of the map and the dispatching centre have been filled in.
  continents.Save();
  return {};
}

ContinentService::ContinentService(ContinentRepository& continents, MapRepository& maps, MapCreator& creator,
                                   const DefinitionSet& definitions, IGameAnalytics* analytics)
    : continents(continents), maps(maps), creator(creator), definitions(definitions), analytics(analytics) {
  Register(ContinentActions::LoadRegionMap, &ContinentService::LoadContinent);
  Register(ContinentActions::SelectMap, &ContinentService::SelectMap);
  Register(ContinentActions::UnlockAndSelectMap, &ContinentService::UnlockAndSelectMap);
}

LoadContinentResult ContinentService::LoadContinent(Session& session, const LoadContinentRequest& /*request*/) {
  const auto continent = continents.GetContinentByUserId(session.UserId);
  if (!continent) {
    return LoadContinentResult(fmt::format("Continent of user {} was not found", session.UserId));
  }
  LoadContinentResult result;
  result.Continent = continent;
  // Goes through the stored maps and keeps those the continent lists, so the answer follows the
  // repository's order and a listed id without a record is left out.
  for (const auto& map : maps.GetAll()) {
    if (std::ranges::find(continent->Maps, map->Id) != continent->Maps.end()) {
      result.Maps.push_back(map);
    }
  }
  // Set only on success. ZoneUnlocker and the map changes below read these ids from the session.
  session.ActiveMapId = continent->ActiveMap;
  session.ActiveContinentId = continent->Id;
  return result;
}

Result ContinentService::SelectMap(Session& session, const SelectMapRequest& request) {
  const auto continent = continents.Get(session.ActiveContinentId);
  const auto map = maps.Get(request.MapId);
  // A map that exists but is not on the player's continent gets the same answer as one that does
  // not exist.
  if (!continent || !map || std::ranges::find(continent->Maps, map->Id) == continent->Maps.end()) {
    return Result(fmt::format("Map with id: {} does not exist.", request.MapId));
  }
  continent->ActiveMap = map->Id;
  creator.OpenReachedZones(session, *map);
  continents.Save();
  if (analytics != nullptr) {
    SelectMapAnalyticsEvent event;
    event.MapId = request.MapId;
    event.PlayerLevel = session.PlayerLevel;
    // The event goes out even if the definition is gone; only the name is then missing.
    const MapDefinition* definition = definitions.Find(map->Definition);
    event.MapName = definition ? definition->Name : std::string();
    analytics->Send(std::move(event));
  }
  return {};
}

UnlockedMapResult ContinentService::UnlockAndSelectMap(Context& context, const SelectAndUnlockMapRequest& request) {
  Session& session = context.Session;
  const auto continent = continents.Get(session.ActiveContinentId);
  const ContinentDefinition* definition = continent ? definitions.Find(continent->Definition) : nullptr;
  if (definition == nullptr) {
    return UnlockedMapResult(fmt::format("Continent with id {} was not found", session.ActiveContinentId));
  }
  // The requested id comes from the client, so it must be on the continent's own list before its
  // definition and level are considered. A level equal to the requirement is enough: 10 passes a
  // required 10.
  if (std::ranges::find(definition->MapDefinitions, Selection<MapDefinition>(request.MapDefinitionId)) ==
      definition->MapDefinitions.end()) {
    return UnlockedMapResult(fmt::format("Map definition id {} is not part of continent definition id {}",
                                         request.MapDefinitionId, definition->Id));
  }
  const MapDefinition* mapDefinition = definitions.Find<MapDefinition>(request.MapDefinitionId);
  if (mapDefinition == nullptr) {
    return UnlockedMapResult(fmt::format("Map definition id: {} was not found", request.MapDefinitionId));
  }
  if (session.PlayerLevel < mapDefinition->RequiredLevel) {
    return UnlockedMapResult(fmt::format(
        "Player has not got sufficient level for unlocking map {}. Required level is {}, but the player is {}",
        mapDefinition->Id, mapDefinition->RequiredLevel, session.PlayerLevel));
  }
  // Not null here, as the definition was found above. For a map the player already has, this
  // returns the existing one, and the search below keeps its id from being listed twice.
  const auto map = creator.CreateMap(session, request.MapDefinitionId, continent->Id);
  continent->ActiveMap = map->Id;
  if (std::ranges::find(continent->Maps, map->Id) == continent->Maps.end()) {
    continent->Maps.push_back(map->Id);
  }
  // Moves the session along with the continent, so that the next level gained opens zones on this
  // map.
  session.ActiveMapId = map->Id;
  continents.Save();
  UnlockedMapResult result;
  result.Map = map;
  return result;
}

}  // namespace Tavrin::Lumex

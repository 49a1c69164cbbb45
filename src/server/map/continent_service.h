// The player's continent and maps on the server: making a map with its zones and destinations, opening zones as the
// player's level rises and mini-zones as sites finish, making the continent of a new player, and the continent
// service that loads it and moves the player between maps.
#pragma once

#include "framework/content/data_repository.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/map/continent.h"
#include "server/depot/train_station_service.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/mine/mines_creator.h"
#include "server/repositories/indexed_repository.h"
#include "server/session/session.h"
#include "server/warehouse/warehouse_service.h"

namespace Tavrin::Lumex {

class MapRepository final : public ADataRepository<Map> {
 public:
  using ADataRepository::ADataRepository;

  Pointer GetMapByDefinition(Id userId, Id mapDefinitionId) const;
};

// The continents, one per user.
class ContinentRepository final : public UniqueKeyRepository<Continent, &Continent::UserId> {
 public:
  explicit ContinentRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "environment", "identifier") {}

  Pointer GetContinentByUserId(Id userId) const { return ByKey(userId); }
};

// A kind of destination that stands on a map's spawn points; the map creator hands it every new map, in the order
// the kinds were added.
class IMapDestinations {
 public:
  virtual ~IMapDestinations() = default;
  virtual void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) = 0;
};

// The spawn points that a map's mini-zones list in one of their lists, such as `MiniZoneDefinition::Refineries`, in
// zone order; those the definitions lack are skipped.
std::vector<const SpawnDefinition*> SpawnsOf(const MapDefinition& map, const DefinitionSet& definitions,
                                             std::vector<Selection<SpawnDefinition>> MiniZoneDefinition::* list);

// Opens the zones of the map whose level requirement `playerLevel` meets; true when one opened.
bool OpenZonesUpTo(Map& map, const MapDefinition& definition, std::int32_t playerLevel);

class MapCreator {
 public:
  MapCreator(MapRepository& maps, const DefinitionSet& definitions, MinesCreator& mines,
             TrainStationService* depots = nullptr)
      : maps(maps), definitions(definitions), mines(mines), depots(depots) {}

  // The player's map of that definition, made with its zones, mines and depot when it is new; null when the definitions
  // lack it, in which case nothing is made. The zones whose level the player has reached are open, on a map made now
  // as on one made before.
  std::shared_ptr<Map> CreateMap(Session& session, Id mapDefinitionId, Id continentId);

  // Opens the zones of a map that the player enters whose level they have reached. Zones open as the player levels up
  // on the active map, so a map entered later, new or gone back to, catches up with the levels gained elsewhere.
  void OpenReachedZones(const Session& session, Map& map);

  void AddDestinations(IMapDestinations& kind) { kinds.push_back(&kind); }

 private:
  MapRepository& maps;
  const DefinitionSet& definitions;
  MinesCreator& mines;
  TrainStationService* depots;
  std::vector<IMapDestinations*> kinds;
};

// Opens the zones of the active map whose level the player has reached; the level rules run it for every level.
class ZoneUnlocker {
 public:
  ZoneUnlocker(MapRepository& maps, const DefinitionSet& definitions) : maps(maps), definitions(definitions) {}

  void LevelIncreased(const Session& session);
  // Errs with "Map with id: {0} does not exist.", "Already Unlocked" or "Could not find MiniZone".
  Result UnlockMiniZone(const Session& session, std::string_view zone, std::string_view miniZone);

 private:
  MapRepository& maps;
  const DefinitionSet& definitions;
};

class ContinentCreator {
 public:
  ContinentCreator(ContinentRepository& continents, const DefinitionSet& definitions, MapCreator& maps,
                   TrainDispatcherService& dispatchers, WarehouseCreator& warehouses)
      : continents(continents),
        definitions(definitions),
        maps(maps),
        dispatchers(dispatchers),
        warehouses(warehouses) {}

  // Checks every definition it needs before it makes anything.
  Result CreateContinent(Session& session, Id continentDefinitionId);

 private:
  ContinentRepository& continents;
  const DefinitionSet& definitions;
  MapCreator& maps;
  TrainDispatcherService& dispatchers;
  WarehouseCreator& warehouses;
};

class ContinentService final : public AService<Session, ContinentActions::ServiceId> {
 public:
  // Without analytics a map made active is not reported.
  ContinentService(ContinentRepository& continents, MapRepository& maps, MapCreator& creator,
                   const DefinitionSet& definitions, IGameAnalytics* analytics = nullptr);

  LoadContinentResult LoadContinent(Session& session, const LoadContinentRequest& request);
  Result SelectMap(Session& session, const SelectMapRequest& request);
  UnlockedMapResult UnlockAndSelectMap(Context& context, const SelectAndUnlockMapRequest& request);

 private:
  ContinentRepository& continents;
  MapRepository& maps;
  MapCreator& creator;
  const DefinitionSet& definitions;
  IGameAnalytics* analytics;
};

}  // namespace Tavrin::Lumex

// The player's world: one continent, a sequence of maps unlocked one after another, each map divided into zones and
// zones into mini-zones. Zones open by player level; mini-zones when a construction site finishes, or from the start.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/json/json.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/map/camera_settings.h"
#include "model/map/spawn_info.h"

namespace Tavrin::Lumex {

struct ContinentDefinition;
struct MapDefinition;
struct EnvironmentDefinition;
struct EpisodeDefinition;
struct ChestDefinition;
struct TrainStationDefinition;
struct StoreDefinition;

struct MiniZone {
  std::string Name;
  std::int32_t CurrentStage = 0;
  bool IsUnlocked = false;

  friend bool operator==(const MiniZone&, const MiniZone&) = default;
};
BOOST_DESCRIBE_STRUCT(MiniZone, (), (Name, CurrentStage, IsUnlocked))

struct Zone {
  std::string Name;
  std::vector<MiniZone> MiniZones;
  bool IsUnlocked = false;

  friend bool operator==(const Zone&, const Zone&) = default;
};
BOOST_DESCRIBE_STRUCT(Zone, (), (Name, MiniZones, IsUnlocked))

struct Map {
  Tavrin::Id Id = 0;
  std::optional<Tavrin::Id> EpisodeId;
  Tavrin::Id UserId = 0;
  Selection<MapDefinition> Definition;
  Tavrin::Id TrainStationId = 0;
  Tavrin::Id WarehouseId = 0;
  // As the definition listed them when the map was made.
  std::vector<Lumex::Zone> Zones;

  friend bool operator==(const Map&, const Map&) = default;
};
BOOST_DESCRIBE_STRUCT(Map, (), (Id, EpisodeId, UserId, Definition, TrainStationId, WarehouseId, Zones))

struct Continent {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<ContinentDefinition> Definition;
  // In the order they were made; the first is the first map.
  std::vector<Tavrin::Id> Maps;
  Tavrin::Id ActiveMap = 0;
  Tavrin::Id TrainDispatcherCenterId = 0;
  Tavrin::Id WarehouseId = 0;

  friend bool operator==(const Continent&, const Continent&) = default;
};
BOOST_DESCRIBE_STRUCT(Continent, (), (Id, UserId, Definition, Maps, ActiveMap, TrainDispatcherCenterId, WarehouseId))

struct ContinentDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  // In play order; every new player starts on the first.
  std::vector<Selection<MapDefinition>> MapDefinitions;
  Selection<TrainDispatchingCenterDefinition> DispatchingCenter;
  Selection<SpawnDefinition> WarehouseSelection;
  Selection<SpawnDefinition> FactorySelection;
  Asset3DKeyDefinition ContinentViewKey;
};
BOOST_DESCRIBE_STRUCT(ContinentDefinition, (),
                      (Id, Name, MapDefinitions, DispatchingCenter, WarehouseSelection, FactorySelection,
                       ContinentViewKey))

enum class MapType : std::int32_t { EventMap = 0, NormalMap = 10 };
BOOST_DESCRIBE_ENUM(MapType, EventMap, NormalMap)

struct MiniZoneDefinition {
  std::string Name;
  std::string RequiredMinizone;
  bool IsUnlocked = false;
  std::int32_t Stages = 1;
  std::vector<Selection<SpawnDefinition>> Mines;
  std::vector<Selection<SpawnDefinition>> TradeDestinations;
  std::vector<Selection<SpawnDefinition>> BranchOffices;
  std::vector<Selection<SpawnDefinition>> QuestStations;
  std::vector<Selection<SpawnDefinition>> Constructions;
  std::vector<Selection<SpawnDefinition>> Refineries;
};
BOOST_DESCRIBE_STRUCT(MiniZoneDefinition, (),
                      (Name, RequiredMinizone, IsUnlocked, Stages, Mines, TradeDestinations, BranchOffices,
                       QuestStations, Constructions, Refineries))

struct ZoneDefinition {
  std::string Name;
  // The player level at which the zone opens.
  std::int32_t LevelRequirement = 0;
  bool IsUnlocked = false;
  std::vector<MiniZoneDefinition> MiniZoneDefinitions;
  // The camera's boundary of the zone, kept as authored.
  JsonValue BoundaryDefinition;
};
BOOST_DESCRIBE_STRUCT(ZoneDefinition, (), (Name, LevelRequirement, IsUnlocked, MiniZoneDefinitions, BoundaryDefinition))

struct MapDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset2DKey;
  std::int32_t MapNumber = 0;
  Lumex::MapType Type = Lumex::MapType::NormalMap;
  std::string GameProgressionAssetKey;
  Selection<SpawnDefinition> TrainStationSelection;
  Selection<SpawnDefinition> FactorySelection;
  Selection<EpisodeDefinition> EpisodeSelection;
  Selection<EnvironmentDefinition> EnvironmentDefinitionSelection;
  std::int64_t RequiredLevel = 0;
  std::vector<Selection<ChestDefinition>> ChestDefinitionSelections;
  std::vector<ZoneDefinition> ZoneDefinitions;
  Selection<TrainStationDefinition> TrainStationDefinitionSelection;
  Selection<StoreDefinition> GachaStoreDefinition;
  std::string AddressableLabel;
};
BOOST_DESCRIBE_STRUCT(MapDefinition, (),
                      (Id, Name, Asset2DKey, MapNumber, Type, GameProgressionAssetKey, TrainStationSelection,
                       FactorySelection, EpisodeSelection, EnvironmentDefinitionSelection, RequiredLevel,
                       ChestDefinitionSelections, ZoneDefinitions, TrainStationDefinitionSelection,
                       GachaStoreDefinition, AddressableLabel))

// The 3D surroundings of a map: the scene loaded for it, the depot scene shown behind a train, its sky and the map
// camera's settings.
struct EnvironmentDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string Asset3DKey;
  std::string DepotAssetKey;
  std::string SkyboxAssetKey;
  Lumex::CameraSettingsDefinition CameraSettingsDefinition;
};
BOOST_DESCRIBE_STRUCT(EnvironmentDefinition, (),
                      (Id, Name, Asset3DKey, DepotAssetKey, SkyboxAssetKey, CameraSettingsDefinition))

// The scene file stem of an environment's scene key; one authored key stands for another scene.
std::string EnvironmentSceneKey(std::string_view asset3DKey);

// Lookups by exact name; null where nothing matches.
const ZoneDefinition* FindZoneDefinition(const MapDefinition& map, std::string_view zone);
const MiniZoneDefinition* FindMiniZoneDefinition(const MapDefinition& map, std::string_view zone,
                                                 std::string_view miniZone);
MiniZone* FindMiniZone(Map& map, std::string_view zone, std::string_view miniZone);

using LoadContinentRequest = EmptyRequest;

using CompleteMapRequest = EmptyRequest;

struct [[nodiscard]] LoadContinentResult : Result {
  std::shared_ptr<Lumex::Continent> Continent;
  std::vector<std::shared_ptr<Map>> Maps;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadContinentResult, (Result), (Continent, Maps))

struct SelectMapRequest {
  Id MapId = 0;
};
BOOST_DESCRIBE_STRUCT(SelectMapRequest, (), (MapId))

struct SelectAndUnlockMapRequest {
  Id MapDefinitionId = 0;
};
BOOST_DESCRIBE_STRUCT(SelectAndUnlockMapRequest, (), (MapDefinitionId))

struct [[nodiscard]] UnlockedMapResult : Result {
  std::shared_ptr<Lumex::Map> Map;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(UnlockedMapResult, (Result), (Map))

struct ContinentActions : ServiceActions<11> {
  static constexpr Action<LoadContinentRequest, LoadContinentResult> LoadRegionMap{1};
  static constexpr Action<SelectMapRequest, Result> SelectMap{2};
  // Declared; no action answers it.
  static constexpr Action<CompleteMapRequest, Result> CompleteMap{3};
  static constexpr Action<SelectAndUnlockMapRequest, UnlockedMapResult> UnlockAndSelectMap{4};
};

}  // namespace Tavrin::Lumex

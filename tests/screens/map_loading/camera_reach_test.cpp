// Every place a player has on a shipped map can be panned into view, near and far, in every state that the map's
// zones pass through as the player's level rises from the level the map is reached at.
#include <algorithm>
#include <cmath>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "client/currency/currency_cache.h"
#include "client/mine/mine_cache.h"
#include "engine/camera/projection.h"
#include "model/long_distance/long_distance.h"
#include "server/map/continent_service.h"
#include "world/landscape/map_description.h"
#include "world/map/map_world.h"

namespace Tavrin::Lumex {
namespace {

template <typename Definition>
void LoadTable(DefinitionSet& definitions, std::string_view table) {
  const JsonValue read = ParseJson(ReadFile(ContentFolder() / "definitions" / (std::string(table) + ".json")));
  for (const auto& [id, value] : read.at("Data").as_object()) {
    definitions.Put(FromJsonValue<Definition>(value));
  }
}

// The shipped maps, with what their worlds are set down from.
struct ShippedMaps {
  DefinitionSet definitions;
  ShippedMaps() {
    LoadTable<MapDefinition>(definitions, "MapDefinitions");
    LoadTable<EnvironmentDefinition>(definitions, "EnvironmentDefinitions");
    LoadTable<SpawnDefinition>(definitions, "SpawnDefinitions");
  }
};

constexpr glm::vec2 Screen{1280, 720};
// How far a finger moves the ground each frame: 90 units a second.
constexpr float Step = 3;

struct ReachWorld {
  glm::vec2 canvas = Screen;
  FrameLoop loop;
  UndrawnStage stage;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10)};
  const DefinitionSet& definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  MapWorld world{{.Loop = loop,
                  .Stage = stage,
                  .Clock = clock,
                  .Definitions = definitions,
                  .Mines = mines,
                  .Kinds = {MineEnvironment(mines), LongDistanceEnvironment({})},
                  .DepotSlots = [] { return std::vector<int>{0}; },
                  .CanvasSize = [this] { return canvas; },
                  .WorldFolder = ContentFolder() / "world",
                  .ModelsFolder = ContentFolder() / "models"}};

  explicit ReachWorld(const DefinitionSet& shipped, glm::vec2 canvasSize = Screen)
      : canvas(canvasSize), definitions(shipped) {}

  void Frame() { loop.RunFrame(TimeSpan::FromSeconds(1.0 / 30)); }
};

// A map as the server makes it for a player who reaches it: its zones as authored, then those the level opens.
Map ReachedMap(const MapDefinition& definition, std::int32_t level) {
  Map map{.Id = 1, .Definition = definition.Id};
  for (const ZoneDefinition& zoneDefinition : definition.ZoneDefinitions) {
    Zone zone{.Name = zoneDefinition.Name, .IsUnlocked = zoneDefinition.IsUnlocked};
    for (const MiniZoneDefinition& miniZone : zoneDefinition.MiniZoneDefinitions) {
      zone.MiniZones.push_back({.Name = miniZone.Name, .IsUnlocked = miniZone.IsUnlocked});
    }
    map.Zones.push_back(std::move(zone));
  }
  OpenZonesUpTo(map, definition, level);
  return map;
}

// The anchors of what the player has on the map: the depot, the warehouse, and every destination of an open
// mini-zone of an open zone, the long-distance line included.
std::vector<std::string> OpenPlaces(const MapDefinition& definition, const Map& map, const DefinitionSet& definitions) {
  std::vector<std::string> places{"Depot", "Warehouse"};
  std::vector<std::string> openMiniZones;
  for (std::size_t index = 0; index < definition.ZoneDefinitions.size(); ++index) {
    if (!map.Zones[index].IsUnlocked) {
      continue;
    }
    const ZoneDefinition& zone = definition.ZoneDefinitions[index];
    for (std::size_t mini = 0; mini < zone.MiniZoneDefinitions.size(); ++mini) {
      if (!map.Zones[index].MiniZones[mini].IsUnlocked) {
        continue;
      }
      const MiniZoneDefinition& miniZone = zone.MiniZoneDefinitions[mini];
      openMiniZones.push_back(miniZone.Name);
      for (const auto* list : {&miniZone.Mines, &miniZone.TradeDestinations, &miniZone.BranchOffices,
                               &miniZone.QuestStations, &miniZone.Constructions, &miniZone.Refineries}) {
        for (const Selection<SpawnDefinition>& spawn : *list) {
          if (const SpawnDefinition* found = definitions.Find(spawn)) {
            places.push_back(found->Name);
          }
        }
      }
    }
  }
  for (const auto& spawn : definitions.All<SpawnDefinition>()) {
    if (spawn->Type == LongDistanceDestinationSlot::DestinationType &&
        std::ranges::find(openMiniZones, spawn->MiniZoneName) != openMiniZones.end()) {
      places.push_back(spawn->Name);
    }
  }
  return places;
}

// Whether the point shows on the screen clear of its outer tenth on every side, where the interface stands.
bool IsInView(const CameraView& view, glm::vec3 point) {
  const std::optional<glm::vec2> shown = WorldToScreen(view, Screen, point);
  return shown && shown->x > Screen.x * 0.1f && shown->x < Screen.x * 0.9f && shown->y > Screen.y * 0.1f &&
         shown->y < Screen.y * 0.9f;
}

enum class Path { Straight, AcrossFirst, AlongFirst };

struct Pan {
  bool Shown = false;
  // Where the target stood at the end, and the most that the view moved in one frame. Where the open land turns a
  // corner the view slides into it, a little faster than the finger; a zone's edge that throws the target moves the
  // view much faster.
  glm::vec3 End{0};
  float LargestStep = 0;
};

// Pans from the map's opening view towards the place as a player's finger would, a little each frame, by one of the
// ways a player would try: straight at it, or along one axis first, until the place shows or the view stops.
Pan PanTowards(ReachWorld& game, const MapDefinition& definition, const Map& map, glm::vec3 place, bool near,
               Path path) {
  CameraManager& camera = *game.world.Camera();
  const EnvironmentDefinition* environment = game.definitions.Find(definition.EnvironmentDefinitionSelection);
  camera.InitializeData(environment->CameraSettingsDefinition, ZoneBoundaries(definition, map.Zones));
  camera.AddToZoom(near ? 1e6f : -1e6f);
  VirtualCamera& filming = *camera.CurrentVirtualCamera()->Camera;
  filming.Follow->SetWorldPosition(camera.TargetPosition());
  for (int frame = 0; frame < 60; ++frame) {
    game.Frame();
  }
  Pan pan;
  int still = 0;
  for (int frame = 0; frame < 1200 && still < 45; ++frame) {
    if (IsInView(filming.View(), place)) {
      pan.Shown = true;
      break;
    }
    const glm::vec3 before = camera.TargetPosition();
    const glm::vec3 shownBefore = filming.Follow->WorldPosition();
    glm::vec3 way{place.x - before.x, 0, place.z - before.z};
    if (path == Path::AcrossFirst && std::abs(way.x) > Step) {
      way.z = 0;
    } else if (path == Path::AlongFirst && std::abs(way.z) > Step) {
      way.x = 0;
    }
    if (glm::length(way) > Step) {
      way = glm::normalize(way) * Step;
    }
    camera.AddToTargetPosition(way);
    game.Frame();
    const float moved = glm::distance(camera.TargetPosition(), before);
    pan.LargestStep = std::max(pan.LargestStep, glm::distance(filming.Follow->WorldPosition(), shownBefore));
    still = moved < 0.05f ? still + 1 : 0;
  }
  // The view catches up with where the target stopped.
  for (int frame = 0; frame < 60 && !pan.Shown; ++frame) {
    game.Frame();
  }
  pan.Shown = pan.Shown || IsInView(filming.View(), place);
  pan.End = camera.TargetPosition();
  return pan;
}

TEST(CameraReach, EveryPlaceOfTheOpenZonesOfEveryMapCanBePannedIntoViewNearAndFar) {
  const ShippedMaps shipped;
  const auto maps = shipped.definitions.All<MapDefinition>();
  ASSERT_EQ(maps.size(), 3u);
  for (const auto& definition : maps) {
    const auto reachedAt = static_cast<std::int32_t>(definition->RequiredLevel);
    std::int32_t highest = reachedAt;
    for (const ZoneDefinition& zone : definition->ZoneDefinitions) {
      highest = std::max(highest, zone.LevelRequirement);
    }
    std::vector<std::vector<Zone>> seen;
    for (std::int32_t level = std::max(reachedAt, 1); level <= highest; ++level) {
      const Map map = ReachedMap(*definition, level);
      if (std::ranges::find(seen, map.Zones) != seen.end()) {
        continue;
      }
      seen.push_back(map.Zones);
      ReachWorld game(shipped.definitions);
      game.world.Build(*definition, map);
      ASSERT_TRUE(game.world.IsBuilt()) << definition->Name;
      // The anchors take their places with the scene's first frame.
      game.Frame();
      SpawnPointLocator& anchors = game.world.Environment()->SpawnPoints();
      for (const std::string& name : OpenPlaces(*definition, map, shipped.definitions)) {
        ASSERT_TRUE(anchors.DoesSpawnPointExist(name)) << definition->Name << " has no anchor " << name;
        const glm::vec3 place = anchors.GetSpawnPoint(name).Object().WorldPosition();
        for (const bool near : {false, true}) {
          SCOPED_TRACE(testing::Message() << definition->Name << " at level " << level << ", " << name << " at ("
                                          << place.x << ", " << place.z << "), " << (near ? "near" : "far"));
          bool shown = false;
          for (const Path path : {Path::Straight, Path::AcrossFirst, Path::AlongFirst}) {
            const Pan pan = PanTowards(game, *definition, map, place, near, path);
            EXPECT_LT(pan.LargestStep, 2 * Step) << "the view jumped on the way, path " << static_cast<int>(path);
            shown = shown || pan.Shown;
            if (!shown && path == Path::AlongFirst) {
              ADD_FAILURE() << "cannot be panned into view; the last way stopped at (" << pan.End.x << ", " << pan.End.z
                            << ")";
            }
          }
        }
      }
    }
  }
}

// The map opens on its depot, the line of the first trip and the mine it leads to, all of it clear of the top bar and
// of the buttons below, whatever the screen's shape, and near enough that a train in the depot reads as one.
TEST(CameraReach, EachMapOpensOnItsDepotAndItsFirstTrip) {
  // A locomotive is about 6 long; zoomed out as far as the map goes it shows about 57 canvas units long.
  constexpr float Locomotive = 6;
  constexpr float ReadableLength = 75;
  const ShippedMaps shipped;
  for (const auto& definition : shipped.definitions.All<MapDefinition>()) {
    const EnvironmentDefinition* environment = shipped.definitions.Find(definition->EnvironmentDefinitionSelection);
    ASSERT_NE(environment, nullptr);
    const MapDescription description =
        LoadMapDescription(ContentFolder() / "world" / (environment->Asset3DKey + ".json"));
    const std::vector<glm::vec2> ground = description.OpeningGround();
    EXPECT_FALSE(ground.empty()) << definition->Name << " names nothing to open on";
    const MapSpawn* depot = description.FindSpawn("Depot");
    ASSERT_NE(depot, nullptr);
    const Map map = ReachedMap(*definition, std::max<std::int32_t>(1, definition->RequiredLevel));
    // 16:9, 4:3 and 21:9 on a canvas 1080 high.
    for (const float width : {1920.0f, 1440.0f, 2520.0f}) {
      SCOPED_TRACE(testing::Message() << definition->Name << " at " << width << " x 1080");
      ReachWorld game(shipped.definitions, {width, 1080});
      game.world.Build(*definition, map);
      ASSERT_TRUE(game.world.IsBuilt());
      for (int frame = 0; frame < 90; ++frame) {
        game.Frame();
      }
      CameraManager& camera = *game.world.Camera();
      const CameraView view = camera.CurrentVirtualCamera()->Camera->View();
      for (const glm::vec2 point : ground) {
        const std::optional<glm::vec2> shown = WorldToScreen(view, game.canvas, {point.x, 0, point.y});
        ASSERT_TRUE(shown.has_value());
        // Under the top bar's counters, and above the row of buttons, whose tiles stand 174 high.
        EXPECT_TRUE(shown->x > 0 && shown->x < width && shown->y > 180 && shown->y < 1080 - 110)
            << "(" << point.x << ", " << point.y << ") shows at (" << shown->x << ", " << shown->y << ")";
      }
      const glm::vec3 yard{depot->At.Ground().x, 0, depot->At.Ground().y};
      const auto back = WorldToScreen(view, game.canvas, yard - glm::vec3(Locomotive / 2, 0, 0));
      const auto front = WorldToScreen(view, game.canvas, yard + glm::vec3(Locomotive / 2, 0, 0));
      ASSERT_TRUE(back && front);
      EXPECT_GE(glm::distance(*back, *front), ReadableLength) << "a train in the depot is a speck";
    }
  }
}

}  // namespace
}  // namespace Tavrin::Lumex

#include "world/rails/map_rails.h"

#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "engine/mesh/statement.h"
#include "framework/content/data_table.h"
#include "model/construction/construction.h"
#include "model/map/continent.h"
#include "world/landscape/ground_shapes.h"
#include "world/landscape/terrain.h"
#include "world/rails/crossroads.h"

namespace Tavrin::Lumex {
namespace {

// A depot of two rails that pass through their shed, a line out to a mine with a branch to a quarry, and a loop that
// brings trains back round into the depot from behind.
constexpr std::string_view LoopMap = R"({
  "Name": "Test",
  "Track": [
    {"Name": "DepotSlot1", "Points": [[-80, 0], [-70, -2], [-50, -2], [-40, 0]]},
    {"Name": "DepotSlot2", "Points": [[-80, 0], [-70, 2], [-50, 2], [-40, 0]]},
    {"Name": "Main", "Points": [[-40, 0], [0, 0], [40, 0], [60, 0]]},
    {"Name": "ToQuarry", "Points": [[0, 0], [20, 20], [30, 40]]},
    {"Name": "DepotReturn", "Points": [[-20, 0], [-45, -20], [-80, -25], [-100, -12], [-90, 0], [-80, 0]]}
  ],
  "Spawns": [{"Name": "Mine_Coal_1", "At": [72, 0]}, {"Name": "Quarry_1", "At": [34, 52]}]
})";

MapDescription Read(std::string_view text) {
  return ReadMapDescription(text, "test.json");
}

// Every spline of a route starts where the one before ends, and no train turns back on itself where two meet.
void ExpectRunnable(const Route& route, const Spline* then) {
  ASSERT_FALSE(route.IsEmpty()) << route.Name;
  std::vector<const Spline*> splines;
  for (const auto& spline : route.Splines) {
    splines.push_back(spline.get());
  }
  if (then) {
    splines.push_back(then);
  }
  for (std::size_t index = 1; index < splines.size(); ++index) {
    const Spline& before = *splines[index - 1];
    const Spline& after = *splines[index];
    EXPECT_LT(glm::distance(before.End(), after.Start()), 1e-3f)
        << route.Name << ": " << before.Name() << " to " << after.Name();
    EXPECT_GT(glm::dot(before.DirectionAt(1), after.DirectionAt(0)), 0.0f)
        << route.Name << " turns sharply from " << before.Name() << " onto " << after.Name();
  }
}

TEST(MapRails, RunsFromEachDepotRailToEachDestinationAndBackRound) {
  MapRails rails(Read(LoopMap));
  ASSERT_EQ(rails.DepotRails().size(), 2u);
  EXPECT_THAT(rails.Reached(), testing::ElementsAre("Depot", "Mine_Coal_1", "Quarry_1"));

  const Route& slot = *rails.Routes().RouteAt(rails.DepotRails()[1].RouteIndex);
  EXPECT_EQ(slot.Name, "DepotSlot2");
  for (const std::string& name : rails.Reached()) {
    const Route& route = *rails.Routes().RouteAt(rails.RouteTo(name));
    // The rail's route and then the destination's is a circuit: it ends where the rail begins.
    ExpectRunnable(JoinRoutes(slot, route), slot.Splines.front().get());
  }

  const Route& quarry = *rails.Routes().RouteAt(rails.RouteTo("Quarry_1"));
  const auto passes = [&](std::string_view name) {
    return std::ranges::any_of(quarry.Splines, [&](const auto& spline) { return spline->Name() == name; });
  };
  EXPECT_TRUE(passes("Quarry_1Loop")) << "a train turns on the loop round the quarry";
  EXPECT_TRUE(passes("ToQuarry_Back")) << "and comes back down the branch it went up";
  EXPECT_TRUE(passes("DepotReturn")) << "and round into the depot from behind";
  EXPECT_FALSE(passes("Mine_Coal_1Loop"));
}

TEST(MapRails, LoopsWrapRoundTheDestinationBeyondATerminus) {
  const MapDescription map = Read(LoopMap);
  const std::vector<MapTrack> laid = LayTrack(map);
  ASSERT_EQ(laid.size(), map.Track.size() + 2);
  const MapTrack& loop = laid[map.Track.size()];
  EXPECT_EQ(loop.Name, "Mine_Coal_1Loop");
  for (std::size_t index = 2; index + 2 < loop.Points.size(); ++index) {
    const float distance = glm::distance(loop.Points[index].Ground(), glm::vec2(72, 0));
    EXPECT_NEAR(distance, 0.62f * 12, 1e-3f) << "round the mine, clear of its yard's centre";
  }
}

// The same depot with a line each way: trains go out along Main and come home along MainHome, round the north of
// the depot into its far side. The branch to the quarry crosses MainHome, and its own way home joins MainHome.
constexpr std::string_view DoubleMap = R"({
  "Name": "Test",
  "Track": [
    {"Name": "DepotSlot1", "Points": [[-80, 0], [-70, -2], [-50, -2], [-40, 0]]},
    {"Name": "DepotSlot2", "Points": [[-80, 0], [-70, 2], [-50, 2], [-40, 0]]},
    {"Name": "Main", "Points": [[-40, 0], [0, 0], [40, 0], [60, 0]], "OneWay": true},
    {"Name": "MainHome", "Points": [[60, 4], [0, 4], [-30, 6], [-50, 14], [-80, 14], [-95, 8], [-90, 1], [-80, 0]],
     "OneWay": true},
    {"Name": "ToQuarry", "Points": [[0, 0], [20, 20], [30, 40]], "OneWay": true},
    {"Name": "QuarryHome", "Points": [[26, 41], [16, 21], [-10, 4.33]], "OneWay": true}
  ],
  "Spawns": [{"Name": "Mine_Coal_1", "At": [72, 2]}, {"Name": "Quarry_1", "At": [30, 52]}]
})";

std::vector<std::string> SplineNames(const Route& route) {
  std::vector<std::string> names;
  for (const auto& spline : route.Splines) {
    names.push_back(spline->Name());
  }
  return names;
}

TEST(MapRails, OneWayLinesTakeTrainsOutAlongOneAndHomeAlongTheOther) {
  MapRails rails(Read(DoubleMap));
  const Route& slot = *rails.Routes().RouteAt(rails.DepotRails()[0].RouteIndex);
  for (const std::string_view name : {"Mine_Coal_1", "Quarry_1"}) {
    const Route& route = *rails.Routes().RouteAt(rails.RouteTo(name));
    ExpectRunnable(JoinRoutes(slot, route), slot.Splines.front().get());
    EXPECT_THAT(SplineNames(route), testing::Each(testing::Not(testing::EndsWith("_Back"))))
        << name << " runs a one-way line backwards";
  }
  EXPECT_THAT(SplineNames(*rails.Routes().RouteAt(rails.RouteTo("Quarry_1"))),
              testing::ElementsAre("Main_1", "ToQuarry_1", "ToQuarry_2", "Quarry_1Loop", "QuarryHome", "MainHome_3"));

  // The loop at the mine leads from the end of Main round the mine onto the start of MainHome, one way.
  const std::vector<MapTrack> laid = LayTrack(Read(DoubleMap));
  const auto loop = std::ranges::find(laid, "Mine_Coal_1Loop", &MapTrack::Name);
  ASSERT_NE(loop, laid.end());
  EXPECT_TRUE(loop->OneWay);
  EXPECT_EQ(loop->Points.front().Ground(), glm::vec2(60, 0));
  EXPECT_EQ(loop->Points.back().Ground(), glm::vec2(60, 4));
  for (std::size_t index = 2; index + 2 < loop->Points.size(); ++index) {
    EXPECT_NEAR(glm::distance(loop->Points[index].Ground(), glm::vec2(72, 2)), 0.62f * 12, 0.1f);
  }

  // Where the branch out crosses the line home, trains cross one at a time; they join one at a time where the
  // branch's way home meets it.
  Crossroads crossroads(rails.Routes());
  const auto crossroadNear = [&](glm::vec2 point) {
    return std::ranges::any_of(crossroads.Checkers(), [&](const auto& checker) {
      return glm::distance(glm::vec2(checker->Position.x, checker->Position.z), point) < 1;
    });
  };
  EXPECT_TRUE(crossroadNear({4, 4})) << "where ToQuarry crosses MainHome";
  EXPECT_TRUE(crossroadNear({-10, 4.33f})) << "where QuarryHome joins MainHome";
}

// A train keeps to its own line over a crossing, however gently the lines cross.
TEST(MapRails, ATrainGoesStraightOverACrossing) {
  const MapDescription map = Read(R"({
    "Name": "Test",
    "Track": [
      {"Name": "DepotSlot1", "Points": [[-80, 0], [-70, -2], [-50, -2], [-40, 0]]},
      {"Name": "DepotSlot2", "Points": [[-80, 0], [-70, 2], [-50, 2], [-40, 0]]},
      {"Name": "Main", "Points": [[-40, 0], [40, 0], [60, 0]]},
      {"Name": "Across", "Points": [[-20, -10], [20, 10], [40, 20]]},
      {"Name": "DepotReturn", "Points": [[-20, 0], [-45, -20], [-80, -25], [-100, -12], [-90, 0], [-80, 0]]}
    ],
    "Spawns": [{"Name": "Mine_Coal_1", "At": [72, 0]}, {"Name": "Quarry_1", "At": [50, 25]}]
  })");
  MapRails rails(map);
  const TrackNetwork& network = rails.Network();
  const int crossing = network.NearestNode(glm::vec3(0, RailTop, 0));
  EXPECT_TRUE(network.IsCrossing(crossing));
  EXPECT_LT(glm::distance(network.NodeAt(crossing), glm::vec3(0, RailTop, 0)), 1e-3f);
  EXPECT_FALSE(network.IsCrossing(network.NearestNode(glm::vec3(-20, RailTop, 0)))) << "where DepotReturn joins";
  EXPECT_EQ(network.StretchesOf("Across").size(), 2u);
  EXPECT_GE(rails.RouteTo("Mine_Coal_1"), 0);
  EXPECT_EQ(rails.RouteTo("Quarry_1"), -1) << "the quarry is reached only by turning at the crossing";
}

// A destination whose spawn says how far its models reach has a loop that keeps clear of them, round on whichever
// side the line comes in.
TEST(MapRails, LoopsKeepClearOfTheGroundTheirDestinationCovers) {
  MapDescription map = Read(LoopMap);
  map.Spawns[0] = {.Name = "Mine_Coal_1", .At = {80, -1.5f}, .Radius = 8};
  map.Spawns[1] = {.Name = "Quarry_1", .At = {30, 58}, .Radius = 5};
  const std::vector<MapTrack> laid = LayTrack(map);
  ASSERT_EQ(laid.size(), map.Track.size() + 2);
  for (const auto& [loop, spawn] :
       {std::pair{laid[map.Track.size()], map.Spawns[0]}, std::pair{laid[map.Track.size() + 1], map.Spawns[1]}}) {
    EXPECT_EQ(loop.Name, spawn.Name + "Loop");
    const float radius = spawn.Radius + 3.5f;
    for (std::size_t index = 2; index + 2 < loop.Points.size(); ++index) {
      EXPECT_NEAR(glm::distance(loop.Points[index].Ground(), spawn.At.Ground()), radius, 1e-3f) << loop.Name;
      if (index > 2) {
        EXPECT_LT(glm::distance(loop.Points[index].Ground(), loop.Points[index - 1].Ground()), radius * 0.5f)
            << loop.Name << " runs round in short steps";
      }
    }
  }
  MapRails rails(map);
  EXPECT_THAT(rails.Reached(), testing::ElementsAre("Depot", "Mine_Coal_1", "Quarry_1"));
}

TEST(MapRails, BindsSpawnDefinitionsToTheRoutesOfTheirSpawnPoints) {
  MapRails rails(Read(LoopMap));
  const std::vector<SpawnDefinition> spawns{
      {.Id = 1, .Name = "Mine_Coal_1", .Type = "Mine", .Selection = 41},
      {.Id = 2, .Name = "Warehouse", .Type = "Warehouse", .Selection = 7},
      {.Id = 3, .Name = "Quarry_1", .Type = "Construction", .Selection = 80},
  };
  // The site at the quarry becomes a mine, whose trains run the site's route.
  ConstructionDefinition site{.Id = 80};
  site.CompletedDefinition = {.Type = "Mine", .DefinitionId = 42};
  EXPECT_THAT(rails.BindDestinations(spawns, std::vector{site}), testing::ElementsAre("Warehouse"));
  for (const auto& [kind, id, name] :
       {std::tuple{"Mine", 41, "Mine_Coal_1"}, std::tuple{"Construction", 80, "Quarry_1"},
        std::tuple{"Mine", 42, "Quarry_1"}}) {
    const std::vector<int>* routes = rails.Routes().DestinationRoutes(kind, id);
    ASSERT_NE(routes, nullptr) << kind << " " << id;
    EXPECT_EQ(rails.Routes().RouteAt(routes->front())->Name, name);
  }
}

TEST(MapRails, BindsEventQuestsToTheRoutesOfThePinsThatOfferThem) {
  MapRails rails(Read(LoopMap));
  LiveOpsEventDefinition event{.Id = 1};
  event.PinOptions = {{.Key = "Quarry", .Spawn = "Quarry_1"},
                      {.Key = "Mine", .Spawn = "Mine_Coal_1"},
                      {.Key = "Away", .Spawn = "LiveOps_Fair_9"}};
  event.PinQuestChances = {{.PinKey = "Quarry", .QuestChances = {{.QuestDefinition = 5}, {.QuestDefinition = 6}}},
                           {.PinKey = "Mine", .QuestChances = {{.QuestDefinition = 6}}},
                           {.PinKey = "Away", .QuestChances = {{.QuestDefinition = 7}}}};
  rails.BindEventQuests(std::vector{event});
  const auto routeNames = [&](Id quest) {
    std::vector<std::string> names;
    if (const std::vector<int>* routes = rails.Routes().DestinationRoutes("LiveOpsEvent", quest)) {
      for (const int route : *routes) {
        names.push_back(rails.Routes().RouteAt(route)->Name);
      }
    }
    return names;
  };
  EXPECT_THAT(routeNames(5), testing::ElementsAre("Quarry_1"));
  EXPECT_THAT(routeNames(6), testing::UnorderedElementsAre("Quarry_1", "Mine_Coal_1")) << "offered at two pins";
  EXPECT_THAT(routeNames(7), testing::IsEmpty()) << "its pin stands on another map";
}

TEST(MapRails, AMapThatTrainsCannotRunOnNamesWhatIsWrong) {
  const struct {
    std::string_view Text;
    std::string_view Expected;
  } cases[] = {
      {R"({"Name": "A", "Track": [{"Name": "Main", "Points": [[0, 0], [10, 0]]}]})", "no rails"},
      {R"({"Name": "A", "Track": [{"Name": "DepotSlot1", "Points": [[0, 0], [10, 0]]},
           {"Name": "Main", "Points": [[10, 0], [40, 0]]}], "Spawns": [{"Name": "Mine_1", "At": [50, 0]}]})",
       "round into its rails"},
  };
  for (const auto& test : cases) {
    try {
      MapRails rails(Read(test.Text));
      ADD_FAILURE() << test.Text << " was accepted";
    } catch (const DescriptionError& error) {
      EXPECT_THAT(error.what(), testing::HasSubstr(test.Expected));
    }
  }
}

// Trains run to every destination of the shipped maps that takes deliveries by train.
TEST(MapRails, EveryShippedMapReachesItsDestinations) {
  for (const std::string_view file : {"colorado.json", "ohio.json", "california.json"}) {
    const MapDescription map = LoadMapDescription(ContentFolder() / "world" / file);
    MapRails rails(map);
    EXPECT_GE(rails.DepotRails().size(), 2u) << file;
    const Route& slot = *rails.Routes().RouteAt(rails.DepotRails()[0].RouteIndex);
    for (const MapSpawn& spawn : map.Spawns) {
      const bool takesTrains = !spawn.Name.starts_with("Depot") && !spawn.Name.starts_with("Warehouse") &&
                               !spawn.Name.starts_with("ResourceGenerator") &&
                               !spawn.Name.starts_with("BranchOffice") && !spawn.Name.starts_with("Factory");
      const int route = rails.RouteTo(spawn.Name);
      EXPECT_TRUE(route >= 0 || !takesTrains) << file << ": " << spawn.Name;
      if (route >= 0) {
        ExpectRunnable(JoinRoutes(slot, *rails.Routes().RouteAt(route)), slot.Splines.front().get());
      }
    }
  }
}

// No stretch of a shipped map is run one way by one route and the other way by another, so that no two trains can
// meet head-on; the depot's own route counts too.
TEST(MapRails, NoShippedRouteRunsAStretchAgainstAnother) {
  for (const std::string_view file : {"colorado.json", "ohio.json", "california.json"}) {
    const MapDescription map = LoadMapDescription(ContentFolder() / "world" / file);
    MapRails rails(map);
    std::map<std::string, std::string> runBy;
    for (const std::string& name : rails.Reached()) {
      for (const auto& spline : rails.Routes().RouteAt(rails.RouteTo(name))->Splines) {
        runBy.try_emplace(spline->Name(), name);
      }
    }
    for (const auto& [spline, route] : runBy) {
      const std::string forward = spline.ends_with("_Back") ? spline.substr(0, spline.size() - 5) : spline + "_Back";
      const auto against = runBy.find(forward);
      EXPECT_EQ(against, runBy.end()) << file << ": " << route << " runs " << spline << ", and "
                                      << (against == runBy.end() ? "" : against->second) << " runs it the other way";
    }
  }
}

template <typename Definition>
std::vector<std::shared_ptr<Definition>> Shipped(std::string_view table) {
  const std::string text = ReadFile(ContentFolder() / "definitions" / (std::string(table) + ".json"));
  return FromJson<SerializableDataTable<Definition>>(text).GetAll();
}

// Every map has its warehouse and factory anchors and chest markers, each on dry, open ground off the track. The
// continent's one warehouse and one factory stand on whichever map is loaded, so each map has an anchor of the
// warehouse's spawn name and of the spawn of every building site that makes a factory.
TEST(MapRails, EveryShippedMapHasItsWarehouseFactoryAndChestPlacesOnOpenGround) {
  std::vector<std::string> factorySpawns;
  for (const auto& site : Shipped<ConstructionDefinition>("ConstructionDefinitions")) {
    if (site->CompletedDefinition.Type != "Factory") {
      continue;
    }
    for (const auto& spawn : Shipped<SpawnDefinition>("SpawnDefinitions")) {
      if (spawn->Type == "Construction" && spawn->Selection.DefinitionId == site->Id) {
        factorySpawns.push_back(spawn->Name);
      }
    }
  }
  ASSERT_FALSE(factorySpawns.empty()) << "no building site of the content makes the factory";
  for (const std::string_view file : {"colorado.json", "ohio.json", "california.json"}) {
    MapDescription map = LoadMapDescription(ContentFolder() / "world" / file);
    map.Track = LayTrack(map);
    const Terrain terrain(map);
    EXPECT_NE(map.FindSpawn("Warehouse"), nullptr) << file;
    for (const std::string& factory : factorySpawns) {
      EXPECT_NE(map.FindSpawn(factory), nullptr) << file << " has no factory anchor " << factory;
    }
    EXPECT_GE(map.Chests.size(), 3u) << file;
    const float halfWidth = map.Width / 2;
    const float halfDepth = map.Depth / 2;
    for (const MapPoint& chest : map.Chests) {
      const glm::vec2 at = chest.Ground();
      EXPECT_TRUE(std::abs(at.x) < halfWidth - 10 && std::abs(at.y) < halfDepth - 10) << file << " chest off the map";
      EXPECT_GT(terrain.DistanceToWater(at), 5) << file << " chest in water at " << at.x << ", " << at.y;
      for (const MapTrack& track : map.Track) {
        EXPECT_GT(DistanceToLine(at, track.Points), 6) << file << " chest on " << track.Name;
      }
      for (const MapSpawn& spawn : map.Spawns) {
        EXPECT_GT(glm::distance(spawn.At.Ground(), at), 14) << file << " chest in the yard of " << spawn.Name;
      }
    }
    for (const MapSpawn& spawn : map.Spawns) {
      EXPECT_GT(terrain.DistanceToWater(spawn.At.Ground()), 8) << file << ": " << spawn.Name << " stands in water";
    }
  }
}

// Every spawn definition that a map definition places stands on an anchor of that map's scene, and each destination
// that trains are sent to has a route there.
TEST(MapRails, EverySpawnDefinitionStandsOnAnAnchorOfItsMapWithItsRoute) {
  const auto spawns = Shipped<SpawnDefinition>("SpawnDefinitions");
  const auto findSpawn = [&](Id id) -> const SpawnDefinition* {
    const auto found = std::ranges::find(spawns, id, [](const auto& spawn) { return spawn->Id; });
    return found == spawns.end() ? nullptr : found->get();
  };
  const std::vector<std::string_view> sentTo{
      "Mine", "Refinery", "QuestStation", "TradeDestination", "Construction", "LongDistanceDestination"};
  const auto environments = Shipped<EnvironmentDefinition>("EnvironmentDefinitions");
  for (const auto& definition : Shipped<MapDefinition>("MapDefinitions")) {
    const auto environment = std::ranges::find(environments, definition->EnvironmentDefinitionSelection.DefinitionId,
                                               [](const auto& shipped) { return shipped->Id; });
    ASSERT_NE(environment, environments.end()) << definition->Name;
    const MapDescription scene =
        LoadMapDescription(ContentFolder() / "world" / (EnvironmentSceneKey((*environment)->Asset3DKey) + ".json"));
    MapRails rails(scene);

    std::vector<Selection<SpawnDefinition>> placed{definition->TrainStationSelection};
    for (const ZoneDefinition& zone : definition->ZoneDefinitions) {
      for (const MiniZoneDefinition& miniZone : zone.MiniZoneDefinitions) {
        for (const auto* list : {&miniZone.Mines, &miniZone.TradeDestinations, &miniZone.BranchOffices,
                                 &miniZone.QuestStations, &miniZone.Constructions, &miniZone.Refineries}) {
          placed.insert(placed.end(), list->begin(), list->end());
        }
        // No mini-zone lists the long-distance line: its spawn names the mini-zone it stands in.
        for (const auto& spawn : spawns) {
          if (spawn->Type == "LongDistanceDestination" && spawn->MiniZoneName == miniZone.Name) {
            placed.emplace_back(spawn->Id);
          }
        }
      }
    }
    std::vector<SpawnDefinition> bound;
    for (const auto& selection : placed) {
      const SpawnDefinition* spawn = findSpawn(selection.DefinitionId);
      ASSERT_NE(spawn, nullptr) << definition->Name << " places spawn " << selection.DefinitionId;
      EXPECT_NE(scene.FindSpawn(spawn->Name), nullptr) << definition->Name << " has no anchor " << spawn->Name;
      if (std::ranges::find(sentTo, spawn->Type) != sentTo.end()) {
        bound.push_back(*spawn);
      }
    }
    EXPECT_THAT(rails.BindDestinations(bound), testing::IsEmpty()) << definition->Name;
  }
}

}  // namespace
}  // namespace Tavrin::Lumex

#include "screens/map_loading/map_world.h"

#include <gmock/gmock.h>

#include "base/paths.h"
#include "client/currency/currency_cache.h"
#include "client/mine/mine_cache.h"
#include "model/branch_office/branch_office.h"
#include "support/reported_errors.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {
namespace {

// A map world over the shipped scenes, whose map definition names an environment of the test's own.
struct EnvironmentWorld {
  FrameLoop loop;
  UndrawnStage stage;
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 10)};
  DefinitionSet definitions;
  CurrencyCache balances;
  ClientStock stock{balances, definitions};
  TrainCache trains;
  MineCache mines{stock, trains, definitions};
  MapWorld world{{.Loop = loop,
                  .Stage = stage,
                  .Clock = clock,
                  .Definitions = definitions,
                  .Mines = mines,
                  .DepotSlots = [] { return std::vector<int>{0, 1, 2}; },
                  .WorldFolder = ContentFolder() / "world",
                  .ModelsFolder = ContentFolder() / "models"}};
  // Named after one map, set in another's scene, so that only the environment can say which.
  MapDefinition definition{.Id = 40, .Name = "Colorado", .EnvironmentDefinitionSelection = 70};
  Map map{.Id = 41, .Definition = 40};
};

TEST(MapWorld, SetsDownTheSceneAndCameraOfTheMapsEnvironment) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{
      .Id = 70,
      .Name = "Elsewhere",
      .Asset3DKey = "ohio",
      .CameraSettingsDefinition = {.StartingPosition = {.X = 12, .Y = 0, .Z = -34}, .Smoothness = 3}});
  game.world.Build(game.definition, game.map);
  ASSERT_TRUE(game.world.IsBuilt());
  EXPECT_EQ(game.world.Description()->Name, "Ohio");
  ASSERT_NE(game.world.Camera(), nullptr);
  EXPECT_EQ(game.world.Camera()->TargetPosition(), glm::vec3(12, 0, -34));

  // The scene is read by the environment's key, but for the one key whose scene goes by another name.
  EXPECT_EQ(EnvironmentSceneKey("ohio"), "ohio");
  EXPECT_EQ(EnvironmentSceneKey("ENV_Diorama_Zone1_01"), "ArtTestMap_Diorama_01");
}

// No screen of the map opens a branch office or the long-distance line, yet each stands on the map as the building it
// is; a long-distance spawn of another map's mini-zone does not.
TEST(MapWorld, StandsTheMapsBranchOfficeAndLongDistanceStationOnTheirAnchors) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.definitions.Put(SpawnDefinition{.Id = 90, .Name = "BranchOffice", .Type = "BranchOffice", .Selection = 5});
  game.definitions.Put(BranchOfficeDefinition{.Id = 5, .Asset3DKey = "BranchOffice", .Name = "Office"});
  game.definitions.Put(SpawnDefinition{.Id = 91,
                                       .Name = "LongDistanceStation",
                                       .Type = "LongDistanceDestination",
                                       .Selection = 1,
                                       .MiniZoneName = "Mesa_1"});
  game.definitions.Put(SpawnDefinition{
      .Id = 92, .Name = "Mine_Coal_1", .Type = "LongDistanceDestination", .Selection = 1, .MiniZoneName = "Dunes_1"});
  game.definition.ZoneDefinitions = {
      {.Name = "Mesa", .MiniZoneDefinitions = {{.Name = "Mesa_1", .BranchOffices = {90}}}}};
  game.world.Build(game.definition, game.map);
  ASSERT_NE(game.world.Environment(), nullptr);
  SpawnPointLocator& spawnPoints = game.world.Environment()->SpawnPoints();
  EXPECT_EQ(spawnPoints.GetSpawnPoint("BranchOffice").Model(), nullptr);
  EXPECT_EQ(spawnPoints.GetSpawnPoint("LongDistanceStation").Model(), nullptr);
  game.world.LoadEnvironment(game.map.Id);
  ASSERT_NE(spawnPoints.GetSpawnPoint("BranchOffice").Model(), nullptr);
  EXPECT_EQ(spawnPoints.GetSpawnPoint("BranchOffice").Model()->Name(), "BranchOffice");
  ASSERT_NE(spawnPoints.GetSpawnPoint("LongDistanceStation").Model(), nullptr);
  EXPECT_EQ(spawnPoints.GetSpawnPoint("LongDistanceStation").Model()->Name(), "LongDistanceStation");
  EXPECT_EQ(spawnPoints.GetSpawnPoint("Mine_Coal_1").Model(), nullptr);
}

// The game was closed while a train was out to the coal mine. When the map is set down again, the train goes on with
// its trip rather than standing in the depot, and it crosses the map's crossroads one train at a time.
TEST(MapWorld, SendsATrainWhoseTripWentOnOutAgainAndKeepsItToTheCrossroads) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.definitions.Put(SpawnDefinition{.Id = 91, .Name = "Mine_Coal_1", .Type = "Mine", .Selection = 501});
  game.definitions.Put(StarLevelChartDefinition{.Id = 2, .StarLevels = {{.Level = 1, .Speed = 12, .Cargo = 8}}});
  game.definitions.Put(TrainDefinition{
      .Id = 6, .StarLevelChartDefinitionId = 2, .WagonAssetKey = "WagonHopper", .Model3DAssetKey = "Loco_OldSorrel"});
  game.mines.Replace({std::make_shared<Mine>(Mine{.Id = 2, .Definition = 501, .MapId = game.map.Id})});
  const DateTime now = game.clock.UtcNow();
  const auto trip = [&](Id trainId, std::string_view kind) {
    return Train{.Id = trainId,
                 .MapId = game.map.Id,
                 .StarLevel = 1,
                 .Definition = 6,
                 .AssigneeData = AssigneeData{.DestinationType = std::string(kind),
                                              .DestinationId = 2,
                                              .TimerData = {.StartJourneyTime = now - TimeSpan::FromSeconds(2),
                                                            .StopJourneyTime = now + TimeSpan::FromSeconds(8),
                                                            .OnRailsTime = 4,
                                                            .StopDestinationTime = 2}}};
  };
  game.world.Build(game.definition, game.map);
  ASSERT_TRUE(game.world.IsBuilt());
  game.world.LoadEnvironment(game.map.Id);
  game.world.CreateCrossroads();
  // Train 4 is out to a kind of destination that the map sends no trains to: it waits on its rail.
  game.world.SpawnTrainsOnRails({trip(3, "Mine"), trip(4, "Refinery")}, game.map.Id);
  TrainManager& trains = *game.world.Trains();
  ASSERT_NE(trains.GetBinding(3), nullptr);
  EXPECT_EQ(trains.GetBinding(3)->State, TrainState::EnRoute);
  EXPECT_GT(trains.GetBinding(3)->Engine().DistanceOnRoute(), trains.GetBinding(3)->StartingRoute->RailRoute.Length())
      << "half way out, past the end of its rail";
  ASSERT_NE(trains.GetBinding(4), nullptr);
  EXPECT_EQ(trains.GetBinding(4)->State, TrainState::StandingInStationFirstTime);
  for (const Id trainId : {3, 4}) {
    EXPECT_TRUE(trains.GetBinding(trainId)->Engine().LineRule) << trainId << " heeds the crossroads";
  }
}

TEST(MapWorld, SetsDownNothingForAMapWithoutItsEnvironment) {
  Testing::ReportedErrors errors;
  EnvironmentWorld game;
  game.world.Build(game.definition, game.map);
  EXPECT_FALSE(game.world.IsBuilt());
  EXPECT_THAT(errors.Take(),
              testing::ElementsAre(testing::HasSubstr("Could not find environment definition with id: 70")));
  // What the map's loading does next finds nothing standing and does nothing.
  game.world.LoadEnvironment(game.map.Id);
  game.world.CreateCrossroads();
  game.world.SpawnTrainsOnRails({}, game.map.Id);
  Event<> onboardingEnd;
  game.world.StartChest(false, onboardingEnd);
  EXPECT_EQ(game.world.Trains(), nullptr);
}

}  // namespace
}  // namespace Tavrin::Lumex

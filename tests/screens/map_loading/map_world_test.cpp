#include "world/map/map_world.h"

#include <mutex>
#include <thread>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "client/currency/currency_cache.h"
#include "client/mine/mine_cache.h"
#include "model/branch_office/branch_office.h"
#include "model/construction/construction.h"
#include "platform/preferences.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"
#include "world/camera/tunnel_mouths.h"
#include "world/environment/clouds.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/zones.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {
namespace {

// A stage that draws nothing and counts the models asked of it: those made of one mesh, and the merged ones, each by
// the number of meshes it draws, for as long as it stands.
struct CountingStage final : IWorldStage {
  class Counted final : public ModelNode {
   public:
    Counted(std::vector<std::size_t>& standing, std::size_t meshes) : list(standing), count(meshes) {
      list.push_back(count);
    }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    ~Counted() override { list.erase(std::ranges::find(list, count)); }

   private:
    std::vector<std::size_t>& list;
    std::size_t count;
  };

  std::unique_ptr<SceneNode> MakeNode() override { return drawn.MakeNode(); }
  std::unique_ptr<ModelNode> MakeModel(std::shared_ptr<const Mesh>) override {
    return std::make_unique<Counted>(Models, 1);
  }
  std::unique_ptr<ModelNode> MakeMergedModel(std::vector<std::shared_ptr<const Mesh>> meshes,
                                             std::vector<std::shared_ptr<const Mesh>>) override {
    return std::make_unique<Counted>(Merged, meshes.size());
  }
  // Where each merged model was readied, by the number of meshes it draws.
  std::shared_ptr<const PreparedMergedModel> PrepareMergedModel(
      std::vector<std::shared_ptr<const Mesh>> meshes,
      std::vector<std::shared_ptr<const Mesh>> simpler) const override {
    const std::scoped_lock lock(preparing);
    Prepared.emplace_back(meshes.size(), std::this_thread::get_id());
    return IWorldStage::PrepareMergedModel(std::move(meshes), std::move(simpler));
  }
  void SetCamera(const CameraView& view) override { drawn.SetCamera(view); }
  void SetSky(Rgb colour) override { drawn.SetSky(colour); }
  void SetLighting(const Lighting& lighting) override { drawn.SetLighting(lighting); }
  void SetQuality(QualityLevel level) override { drawn.SetQuality(level); }
  void SetShown(bool shown) override { drawn.SetShown(shown); }

  UndrawnStage drawn;
  std::vector<std::size_t> Models;
  std::vector<std::size_t> Merged;
  mutable std::mutex preparing;
  mutable std::vector<std::pair<std::size_t, std::thread::id>> Prepared;
};

// A map world over the shipped scenes, whose map definition names an environment of the test's own.
struct EnvironmentWorld {
  explicit EnvironmentWorld(std::filesystem::path worldFolder = ContentFolder() / "world",
                            std::vector<EnvironmentKind> more = {})
      : worldFolder(std::move(worldFolder)), more(std::move(more)) {}

  std::filesystem::path worldFolder;
  std::vector<EnvironmentKind> more;
  Preferences preferences;
  DynamicQualitySettings quality{preferences, ShippedQualityRules(), QualityDevice{}, [](DynamicQualityLevel) {}};
  FrameLoop loop;
  CountingStage stage;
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
                  .Kinds =
                      [this] {
                        std::vector<EnvironmentKind> kinds{MineEnvironment(mines), LongDistanceEnvironment({})};
                        kinds.insert(kinds.end(), more.begin(), more.end());
                        return kinds;
                      }(),
                  .DepotSlots = [] { return std::vector<int>{0, 1, 2}; },
                  .Quality = &quality,
                  .CanvasSize = [] { return glm::vec2(1280, 720); },
                  .WorldFolder = worldFolder,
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
  // The map names what it opens on, its depot and first trip, which the camera frames in place of the settings'
  // starting position.
  const glm::vec3 target = game.world.Camera()->TargetPosition();
  glm::vec2 low{1e9f};
  glm::vec2 high{-1e9f};
  for (const glm::vec2 point : game.world.Description()->OpeningGround()) {
    low = glm::min(low, point);
    high = glm::max(high, point);
  }
  EXPECT_TRUE(target.x > low.x && target.x < high.x && target.z > low.y && target.z < high.y)
      << target.x << ", " << target.z;

  // The scene is read by the environment's key, but for the one key whose scene goes by another name.
  EXPECT_EQ(EnvironmentSceneKey("ohio"), "ohio");
  EXPECT_EQ(EnvironmentSceneKey("ENV_Diorama_Zone1_01"), "ArtTestMap_Diorama_01");
}

// The ground, the water, the track and the woods never move: they are drawn as one model rather than one model each.
// The depot's rails do not move either, but a slot's rail shows only once the slot is the player's: those of the
// player's slots are one model, made again with the rail of a slot that the player takes.
TEST(MapWorld, DrawsItsStaticLandscapeAndThePlayersDepotRailsAsOneModelEach) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.world.Build(game.definition, game.map);
  ASSERT_TRUE(game.world.IsBuilt());
  // The player has three of the depot's eight slots.
  EXPECT_THAT(game.stage.Merged, testing::ElementsAre(4, 3));
  const std::vector<std::size_t> standing = game.stage.Models;

  game.world.ShowTrainStationRail(5);
  EXPECT_THAT(game.stage.Merged, testing::ElementsAre(4, 4));
  // A slot shown again, or one the depot does not have, makes nothing new.
  game.world.ShowTrainStationRail(5);
  game.world.ShowTrainStationRail(40);
  EXPECT_THAT(game.stage.Merged, testing::ElementsAre(4, 4));
  EXPECT_EQ(game.stage.Models, standing);
}

// The map's loading sets down its destinations and trains while the landscape is still generated, and the landscape
// after them: the map stands whole once it is set down, as it does after a build that sets it down at once.
TEST(MapWorld, SetsDownALandscapeLeftForLaterOnceAndWhole) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.world.PrepareLandscape(game.definition);
  game.world.Build(game.definition, game.map, MapWorld::LandscapeSetDown::Later);
  ASSERT_TRUE(game.world.IsBuilt());
  EXPECT_EQ(game.world.Description()->Name, "Colorado") << "the description comes before the landscape";
  ASSERT_NE(game.world.Environment(), nullptr);
  EXPECT_TRUE(game.stage.Merged.empty());
  game.world.SetDownLandscape();
  EXPECT_THAT(game.stage.Merged, testing::ElementsAre(4, 3));
  // The ground, water, track and woods are readied as one model on the landscape's thread, so that setting them down
  // leaves the frame only the handing over; the depot's rails, made again as slots show, are merged where they are.
  {
    const std::scoped_lock lock(game.stage.preparing);
    ASSERT_EQ(game.stage.Prepared.size(), 1u);
    EXPECT_EQ(game.stage.Prepared[0].first, 4u);
    EXPECT_NE(game.stage.Prepared[0].second, std::this_thread::get_id());
  }
  const std::vector<std::size_t> standing = game.stage.Models;
  game.world.SetDownLandscape();
  EXPECT_THAT(game.stage.Merged, testing::ElementsAre(4, 3));
  EXPECT_EQ(game.stage.Models, standing) << "a landscape is set down once";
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

// The shipped Colorado record: three zones, the first open to a new player.
MapDefinition ShippedColorado() {
  const JsonValue maps = ParseJson(ReadFile(ContentFolder() / "definitions" / "MapDefinitions.json"));
  return FromJsonValue<MapDefinition>(maps.at("Data").at("1"));
}

// Drags the camera's target a long way and lets it settle at the zoom given (0 far, 1 near); answers where it stands.
glm::vec2 SettleAfterPush(EnvironmentWorld& game, glm::vec2 push, float zoomRatio) {
  CameraManager& camera = *game.world.Camera();
  // The camera takes its zoomed-out start on its first frame.
  game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 30));
  camera.AddToZoom(zoomRatio > 0.5f ? 100000.0f : -100000.0f);
  // As a drag does: a little each frame.
  for (int frame = 0; frame < 120; ++frame) {
    if (frame < 60) {
      camera.AddToTargetPosition(glm::vec3(push.x, 0, push.y) / 60.0f);
    }
    game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 30));
  }
  return {camera.TargetPosition().x, camera.TargetPosition().z};
}

// Each zone of the map holds the camera while it is locked, near and far, whichever way the player pans; the land's
// own clamp still keeps the view on the ground.
TEST(MapWorld, HoldsTheCameraInsideTheOpenZonesAndWidensAsTheyOpen) {
  const MapDefinition colorado = ShippedColorado();
  ASSERT_EQ(colorado.ZoneDefinitions.size(), 3u);
  const auto makeGame = [&](std::vector<std::string> open) {
    auto game = std::make_unique<EnvironmentWorld>();
    game->definitions.Put(EnvironmentDefinition{
        .Id = 70,
        .Name = "Colorado",
        .Asset3DKey = "colorado",
        .CameraSettingsDefinition = {.StartingPosition = {.X = -95, .Y = 0, .Z = -20}, .Smoothness = 5}});
    game->definition.ZoneDefinitions = colorado.ZoneDefinitions;
    for (const ZoneDefinition& zone : colorado.ZoneDefinitions) {
      game->map.Zones.push_back({.Name = zone.Name, .IsUnlocked = std::ranges::find(open, zone.Name) != open.end()});
    }
    game->world.Build(game->definition, game->map);
    return game;
  };
  // Foothills is x -160..12 and z -100..100; IronRidge x 12..160, z -100..10; Mesa x 12..160, z 10..100.
  const CameraManagerData boundaries = ZoneBoundaries(colorado, makeGame({"Foothills"})->map.Zones);
  ASSERT_EQ(boundaries.BoundaryObjects.size(), 3u);
  EXPECT_EQ(boundaries.BoundaryObjects[0].Name, "Foothills");
  EXPECT_TRUE(boundaries.BoundaryObjects[0].IsAccessible);
  EXPECT_FALSE(boundaries.BoundaryObjects[1].IsAccessible);
  EXPECT_EQ(boundaries.BoundaryObjects[2].Definition.MaxBounds.X, 160);

  for (const float zoom : {0.0f, 1.0f}) {
    for (const glm::vec2 push : {glm::vec2(1000, 0), glm::vec2(1000, -400), glm::vec2(1000, 400), glm::vec2(-1000, 0),
                                 glm::vec2(0, 1000), glm::vec2(0, -1000)}) {
      SCOPED_TRACE(testing::Message() << "zoom " << zoom << ", push " << push.x << ", " << push.y);
      auto game = makeGame({"Foothills"});
      const glm::vec2 at = SettleAfterPush(*game, push, zoom);
      EXPECT_LT(at.x, 12);
      EXPECT_GT(at.x, -160);
      EXPECT_GT(at.y, -100);
      EXPECT_LT(at.y, 100);
    }
  }

  // Unlocking IronRidge during play lets the camera into it from Foothills, but not on into Mesa.
  auto game = makeGame({"Foothills"});
  SettleAfterPush(*game, {0, -25}, 1);
  game->world.UnlockZone("IronRidge");
  glm::vec2 at = SettleAfterPush(*game, {1000, 0}, 1);
  EXPECT_GT(at.x, 12);
  EXPECT_LT(at.y, 10);
  at = SettleAfterPush(*game, {0, 1000}, 1);
  EXPECT_LT(at.y, 10);

  // With every zone open the camera goes anywhere in their union; the land clamp alone holds it far out.
  game->world.UnlockZone("Mesa");
  at = SettleAfterPush(*game, {0, 1000}, 1);
  EXPECT_GT(at.y, 10);
  for (const glm::vec2 push : {glm::vec2(1000, 1000), glm::vec2(-1000, -1000)}) {
    auto open = makeGame({"Foothills", "IronRidge", "Mesa"});
    const glm::vec2 corner = SettleAfterPush(*open, push, 1);
    EXPECT_GT(std::abs(corner.x), 100);
    EXPECT_GT(std::abs(corner.y), 50);
  }
}

// A level opens a zone behind the reward screen that brought it: its clouds stand, dimmed with the map under that
// screen, and part once the map has the view again.
TEST(MapWorld, TheCloudsOfAZoneALevelOpenedPartOnceTheMapShowsAgain) {
  const MapDefinition colorado = ShippedColorado();
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.definition.ZoneDefinitions = colorado.ZoneDefinitions;
  for (const ZoneDefinition& zone : colorado.ZoneDefinitions) {
    game.map.Zones.push_back({.Name = zone.Name, .IsUnlocked = zone.Name == "Foothills"});
  }
  // The map stands on a model that it shares with the continent, which opens the zone in it before it tells the map.
  const auto model = std::make_shared<MapModel>(std::make_shared<Map>(game.map), &game.definition);
  game.world.Build(game.definition, model);
  ASSERT_TRUE(game.world.IsBuilt());
  EXPECT_EQ(game.world.Model(), model.get());
  game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  const auto fading = [&] {
    int count = 0;
    for (const CloudParent* clouds : game.loop.FindAll<CloudParent>()) {
      count += clouds->IsFading() ? 1 : 0;
    }
    return count;
  };
  ASSERT_FALSE(game.loop.FindAll<CloudParent>().empty());

  ZoneHelper::GetZone(*model, "IronRidge")->SetUnlocked(true);
  game.world.UnlockZone("IronRidge");
  for (int frame = 0; frame < 30; ++frame) {
    game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  }
  EXPECT_EQ(fading(), 0) << "the clouds stand while a screen is over the map";
  game.world.ReleaseFocus();
  game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_GT(fading(), 0);
  const int parting = fading();
  game.world.ReleaseFocus();
  game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  EXPECT_EQ(fading(), parting) << "only the opened zone's clouds part, once";
}

template <typename T>
T Shipped(std::string_view file, std::string_view id) {
  const JsonValue table = ParseJson(ReadFile(ContentFolder() / "definitions" / file));
  return FromJsonValue<T>(table.at("Data").at(id));
}

// The first map's iron shaft opens the ridge's southern slope: below the site's first stage the slope lies under
// clouds, which part as the stage is built; a site loaded at or past that stage shows none.
TEST(MapWorld, TheGroundABuildingSiteOpensLiesUnderCloudsUntilItsStage) {
  Construction site{.Id = 5, .DefinitionId = 801, .MapId = 41};
  site.SpawnInfo.SpawnDefinitionSelection = 1007;
  const EnvironmentKind sites{Construction::DestinationType, [&site](const EnvironmentInputs& in) {
                                return std::make_unique<ConstructionEnvironmentSubSystem>(
                                    in.Context,
                                    ConstructionSites{.OnMap = [&site](Id) { return std::vector<Construction>{site}; },
                                                      .Find = [&site](Id) { return &site; }},
                                    in.Definitions, nullptr, in.InitializeStage);
                              }};
  const MapDefinition colorado = ShippedColorado();
  const auto loaded = [&](int stage, bool completed) {
    site.CurrentConstructionTask.DefinitionIndex = stage;
    site.IsCompleted = completed;
    auto game = std::make_unique<EnvironmentWorld>(ContentFolder() / "world", std::vector<EnvironmentKind>{sites});
    game->definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Colorado", .Asset3DKey = "colorado"});
    game->definitions.Put(Shipped<ConstructionDefinition>("ConstructionDefinitions.json", "801"));
    game->definitions.Put(Shipped<SpawnDefinition>("SpawnDefinitions.json", "1007"));
    game->definition.ZoneDefinitions = colorado.ZoneDefinitions;
    game->world.Build(game->definition, game->map);
    game->world.LoadEnvironment(game->map.Id);
    game->loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    return game;
  };
  const auto slope = [](EnvironmentWorld& game) -> CloudParent* {
    for (CloudParent* clouds : game.loop.FindAll<CloudParent>(Inactive::Include)) {
      if (clouds->Object().Name() == "Clouds_Mine_IronOre_1_0") {
        return clouds;
      }
    }
    return nullptr;
  };

  auto game = loaded(0, false);
  CloudParent* clouds = slope(*game);
  ASSERT_NE(clouds, nullptr) << "the site's clouds are among its stages";
  EXPECT_TRUE(clouds->Object().ActiveInHierarchy());
  EXPECT_EQ(clouds->UnlockStage, 1);
  EXPECT_TRUE(clouds->SharedMaterial().has_value());
  IStageComponent* stages = game->world.GetStageComponent("Mine_IronOre_1");
  ASSERT_NE(stages, nullptr);
  // The construction client records the stage, and the site's cut scene, which circles the site and holds the view as
  // its screen does, runs the effects: the clouds wait until the map has the view again, then part.
  game->world.CircleAround(site.SpawnInfo, 0);
  stages->SetStage(1);
  stages->RunVFX(true);
  const auto run = [&](int frames) {
    for (int frame = 0; frame < frames; ++frame) {
      game->loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    }
  };
  run(300);
  EXPECT_TRUE(clouds->IsFading());
  EXPECT_TRUE(clouds->Object().ActiveSelf()) << "the clouds wait while the screen holds the view";
  // The map camera, wherever the player left it, turns to the ground first, and the clouds part there.
  ASSERT_NE(game->world.Camera(), nullptr);
  game->world.Camera()->OnboardingCameraMoveToTarget(glm::vec3(-130, 0, -50), 0.1f, std::nullopt);
  run(10);
  game->world.ReleaseFocus();
  run(60);
  EXPECT_EQ(clouds->SharedMaterial()->Opacity, 1) << "they stand while the camera comes";
  run(30);
  // As near as the map's edge lets the camera come.
  const glm::vec3 looked = game->world.Camera()->TargetPosition();
  EXPECT_NEAR(looked.x, clouds->Middle.x, 5);
  EXPECT_NEAR(looked.z, clouds->Middle.z, 5);
  run(60);
  EXPECT_TRUE(clouds->Object().ActiveSelf());
  EXPECT_LT(clouds->SharedMaterial()->Opacity, 1);
  run(120);
  EXPECT_FALSE(clouds->Object().ActiveSelf()) << "parted after their three seconds";

  for (const auto& [stage, completed] : {std::pair{1, false}, std::pair{0, true}}) {
    SCOPED_TRACE(stage);
    auto later = loaded(stage, completed);
    const CloudParent* again = slope(*later);
    EXPECT_TRUE(again == nullptr || !again->Object().ActiveInHierarchy());
  }
}

// The shipped environments name no sky: these scenes are the test's own. A sky is set while its map stands and taken
// down with it; a blank key, or a sky that cannot be read, leaves the stage's own.
TEST(MapWorld, StandsUnderTheSkyItsEnvironmentNamesUntilItIsTakenDown) {
  Testing::TemporaryFolder folder;
  std::filesystem::create_directories(folder.Path() / "skies");
  std::filesystem::copy_file(ContentFolder() / "world" / "ohio.json", folder.Path() / "ohio.json");
  RealFileSystem().Write(folder.Path() / "skies" / "Dusk.json", R"({"Colour": "#ff8040"})");
  RealFileSystem().Write(folder.Path() / "skies" / "Broken.json", R"({"Colour": "orange"})");
  Testing::ReportedErrors errors;
  EnvironmentWorld game(folder.Path());
  game.stage.SetSky(DefaultSky);
  EnvironmentDefinition environment{.Id = 70, .Name = "Ohio", .Asset3DKey = "ohio", .SkyboxAssetKey = "Dusk"};
  game.definitions.Put(environment);
  game.world.Build(game.definition, game.map);
  ASSERT_TRUE(game.world.IsBuilt());
  EXPECT_EQ(game.stage.drawn.Sky, RgbFromHex(0xff8040));
  game.world.Unload();
  EXPECT_EQ(game.stage.drawn.Sky, DefaultSky) << "the sky goes with its map";

  for (const std::string key : {" ", "Broken", "Missing"}) {
    SCOPED_TRACE(key);
    environment.SkyboxAssetKey = key;
    game.definitions.Put(environment);
    game.world.Build(game.definition, game.map);
    ASSERT_TRUE(game.world.IsBuilt());
    EXPECT_EQ(game.stage.drawn.Sky, DefaultSky);
  }
  EXPECT_THAT(errors.Take(), testing::ElementsAre(testing::HasSubstr("Colour is not a colour: \"orange\""),
                                                  testing::HasSubstr("Missing.json: cannot be read")));
}

// The shipped maps open all their mini-zones from the start: this scene is the test's own. A locked mini-zone lies
// under its cover, and what stands in it is not available, until the continent opens it in the model the map shares.
TEST(MapWorld, ALockedMiniZoneStaysCoveredUntilTheContinentOpensIt) {
  Testing::TemporaryFolder folder;
  std::string scene = *RealFileSystem().Read(ContentFolder() / "world" / "ohio.json");
  const std::string firstZone = R"("Outline": [[-170, -105], [-40, -105], [-40, 105], [-170, 105]])";
  const std::size_t at = scene.find(firstZone);
  ASSERT_NE(at, std::string::npos);
  scene.insert(at + firstZone.size(),
               R"(, "MiniZones": [{"Name": "Bay_2", "Outline": [[-160, -90], [-60, -90], [-60, 0], [-160, 0]]}])");
  RealFileSystem().Write(folder.Path() / "ohio.json", scene);
  EnvironmentWorld game(folder.Path());
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Ohio", .Asset3DKey = "ohio"});
  game.definition.ZoneDefinitions = {
      {.Name = "Bay", .IsUnlocked = true, .MiniZoneDefinitions = {{.Name = "Bay_1"}, {.Name = "Bay_2"}}}};
  game.map.Zones = {
      {.Name = "Bay", .MiniZones = {{.Name = "Bay_1", .IsUnlocked = true}, {.Name = "Bay_2"}}, .IsUnlocked = true}};
  const auto model = std::make_shared<MapModel>(std::make_shared<Map>(game.map), &game.definition);
  game.world.Build(game.definition, model);
  ASSERT_TRUE(game.world.IsBuilt());
  game.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
  const auto cover = [&]() -> SceneObject* {
    for (const MiniZoneStageComponent* mini : game.loop.FindAll<MiniZoneStageComponent>()) {
      if (mini->MiniZoneTarget == "Bay_2") {
        return mini->Container.Get();
      }
    }
    return nullptr;
  };
  ASSERT_NE(cover(), nullptr) << "the locked mini-zone's cover is placed";
  EXPECT_TRUE(cover()->ActiveSelf());
  // Its clouds look as the zones' do at the quality chosen, now and as it changes.
  const auto opacity = [&] { return dynamic_cast<const ModelNode&>(cover()->Node()).Look().Opacity; };
  game.quality.SetQualitySettings(DynamicQualityLevel::High, DynamicQualityTrigger::Manual);
  EXPECT_FLOAT_EQ(opacity(), 0.9f);
  game.quality.SetQualitySettings(DynamicQualityLevel::Low, DynamicQualityTrigger::Manual);
  EXPECT_FLOAT_EQ(opacity(), 1);
  const SpawnDefinition waiting{.MiniZoneName = "Bay_2"};
  const SpawnDefinition open{.MiniZoneName = "Bay_1"};
  EXPECT_TRUE(game.world.IsDestinationAvailable(open));
  EXPECT_FALSE(game.world.IsDestinationAvailable(waiting));

  // The continent opens the mini-zone in the shared model first, then tells the map.
  ZoneHelper::GetMiniZone(*model, "Bay", "Bay_2")->IsUnlocked = true;
  EXPECT_TRUE(game.world.IsDestinationAvailable(waiting)) << "the map reads the continent's model";
  game.world.UnlockMiniZone("Bay", "Bay_2");
  EXPECT_FALSE(cover()->ActiveSelf()) << "the cover comes off";
  game.world.UnlockMiniZone("Nowhere", "Bay_2");
  game.world.UnlockMiniZone("Bay", "Nowhere");
}

// The landscape is generated while the map's data loads; the map then set down is the one asked for, whichever was
// prepared, and a scene that cannot be read fails the build as it would have without the preparation.
TEST(MapWorld, SetsDownTheMapAskedForWhicheverLandscapeWasPrepared) {
  EnvironmentWorld game;
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Ohio", .Asset3DKey = "ohio"});
  game.definitions.Put(EnvironmentDefinition{.Id = 71, .Name = "Colorado", .Asset3DKey = "colorado"});
  game.definitions.Put(EnvironmentDefinition{.Id = 72, .Name = "Nowhere", .Asset3DKey = "nowhere"});
  const MapDefinition ohio = game.definition;
  MapDefinition colorado = game.definition;
  colorado.EnvironmentDefinitionSelection = 71;
  MapDefinition nowhere = game.definition;
  nowhere.EnvironmentDefinitionSelection = 72;

  game.world.PrepareLandscape(ohio);
  game.world.Build(ohio, game.map);
  ASSERT_TRUE(game.world.IsBuilt());
  EXPECT_EQ(game.world.Description()->Name, "Ohio");
  game.world.PrepareLandscape(ohio);
  game.world.Build(colorado, game.map);
  EXPECT_EQ(game.world.Description()->Name, "Colorado");
  // Built again without a preparation, the map is made as it is set down.
  game.world.Build(ohio, game.map);
  EXPECT_EQ(game.world.Description()->Name, "Ohio");

  game.world.PrepareLandscape(nowhere);
  EXPECT_THROW(game.world.Build(nowhere, game.map), DescriptionError);
}

// The tunnels' volumes stand on the map that was built, found in its own ground, whichever landscape was prepared.
TEST(MapWorld, FindsTheTunnelsOfTheMapAskedForWhicheverLandscapeWasPrepared) {
  Testing::TemporaryFolder folder;
  std::filesystem::copy_file(ContentFolder() / "world" / "ohio.json", folder.Path() / "ohio.json");
  // The same map without its hills, under which no track can run.
  JsonValue flat = ParseJson(*RealFileSystem().Read(ContentFolder() / "world" / "ohio.json"));
  flat.as_object()["Hills"] = boost::json::array();
  RealFileSystem().Write(folder.Path() / "flat.json", boost::json::serialize(flat));
  EnvironmentWorld game(folder.Path());
  game.definitions.Put(EnvironmentDefinition{.Id = 70, .Name = "Ohio", .Asset3DKey = "ohio"});
  game.definitions.Put(EnvironmentDefinition{.Id = 71, .Name = "Flat", .Asset3DKey = "flat"});
  const MapDefinition hilly = game.definition;
  MapDefinition level = game.definition;
  level.EnvironmentDefinitionSelection = 71;
  const auto hasTunnels = [&game] { return game.loop.Find<TunnelTriggerVolumes>(Inactive::Include) != nullptr; };

  game.world.Build(level, game.map);
  ASSERT_FALSE(hasTunnels());
  game.world.Build(hilly, game.map);
  ASSERT_TRUE(hasTunnels());

  game.world.PrepareLandscape(hilly);
  game.world.Build(level, game.map);
  EXPECT_FALSE(hasTunnels());
  game.world.PrepareLandscape(level);
  game.world.Build(hilly, game.map);
  EXPECT_TRUE(hasTunnels());
  game.world.PrepareLandscape(level);
  game.world.Build(level, game.map);
  EXPECT_FALSE(hasTunnels());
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

#include "world/map/map_world.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "base/strings.h"
#include "client/live_ops/live_ops_api.h"
#include "client/mine/mine_cache.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/scene_object.h"
#include "engine/world/world_show_switch.h"
#include "framework/host/common_locator.h"
#include "framework/services/audio_manager.h"
#include "model/branch_office/branch_office.h"
#include "model/construction/construction.h"
#include "model/depot/train_station.h"
#include "model/live_ops/live_ops.h"
#include "model/long_distance/long_distance.h"
#include "sdk/texts/texts.h"
#include "world/camera/tunnel_mouths.h"
#include "world/environment/destinations/branch_office_environment.h"
#include "world/environment/destinations/construction_environment.h"
#include "world/environment/destinations/live_ops_quest_environment.h"
#include "world/environment/destinations/mine_environment.h"
#include "world/environment/destinations/quest_station_environment.h"
#include "world/environment/destinations/refinery_environment.h"
#include "world/environment/destinations/resource_generator_environment.h"
#include "world/environment/map_chest.h"
#include "world/environment/spawn_points.h"
#include "world/environment/stage_components.h"
#include "world/environment/water_glints.h"
#include "world/environment/zones.h"
#include "world/landscape/landscape.h"
#include "world/landscape/scenery.h"
#include "world/landscape/terrain.h"
#include "world/map/destination_world.h"
#include "world/pins/quality_switchers.h"

namespace Tavrin::Lumex {

namespace {

constexpr std::string_view LockedLandTextKey = "UI/Map/LockedLand";
// How long the map camera takes to bring ground whose clouds part into view.
constexpr float RevealSeconds = 1.2f;

// Keeps the map's crossroads once a frame, after the trains have moved.
class CrossroadKeeper final : public Behaviour {
 public:
  explicit CrossroadKeeper(Crossroads& points) : points(points) {}

 protected:
  void LateUpdate() override { points.Update(); }

 private:
  Crossroads& points;
};

// Each level's look of the clouds over the zones not yet opened: solid where drawing is cheap, a little see-through
// where it is not.
const std::vector<ModelLook> CloudLooks{{}, {}, {.Opacity = 0.9f}};

// A mesh built for the map, handed to the models that show it for as long as the map stands.
std::shared_ptr<const Mesh> Finished(Mesh mesh) {
  mesh.ShrinkToFit();
  return std::make_shared<const Mesh>(std::move(mesh));
}

// The prefabs of the pins' layer and of the pins that a map's destinations, sites, locked ground and chest show, in the
// order in which a map's build first makes them.
constexpr std::array MapPinPrefabs{MapInput::PinsLayerPrefab,
                                   MineEnvironmentSubSystem::AssetKey,
                                   BranchOfficeEnvironmentSubSystem::AssetKey,
                                   QuestStationEnvironmentSubSystem::AssetKey,
                                   RefineryEnvironmentSubSystem::AssetKey,
                                   ConstructionEnvironmentSubSystem::ZonePinAssetKey,
                                   PinStageComponent::LockedPinAssetKey,
                                   LiveOpsEventQuestEnvironmentSubSystem::AssetKey,
                                   ConstructionEnvironmentSubSystem::MinePinAssetKey,
                                   ResourceGeneratorEnvironmentSubSystem::AssetKey,
                                   MapChest::PinAssetKey};

// What a building site adds over its foundation at each stage index, up to the finished building, and the works that
// stand about it while that stage is under way.
constexpr std::array<std::string_view, 4> SiteStageModels{"", "Construction_Stage2", "Construction_Stage3",
                                                          "Construction_Finished"};
constexpr std::array<std::string_view, 4> SiteWorksModels{"Construction_Works1", "Construction_Works2",
                                                          "Construction_Works3", ""};

}  // namespace

// What belongs to the one map that stands.
struct MapWorld::Part {
  explicit Part(MapDescription description) : Description(std::move(description)), Rails(Description) {}

  MapDescription Description;
  // The landscape while it is generated, until it is set down.
  std::future<ReadyLandscape> Shape;
  MapRails Rails;
  std::optional<Crossroads> Points;
  // The ground and all that lies on it for good, drawn as one model.
  std::unique_ptr<ModelNode> Landscape;
  // The depot's rails by slot index, in their two forms, and those of the shown slots drawn as one model, made again
  // when a slot shows.
  std::vector<std::shared_ptr<const Mesh>> DepotRails;
  std::vector<std::shared_ptr<const Mesh>> SimpleDepotRails;
  std::vector<int> ShownRails;
  std::unique_ptr<ModelNode> ShownRailsModel;
  const TrainStationDefinition* Depot = nullptr;
  const SpawnDefinition* DepotSpawn = nullptr;
  Scene* Stage = nullptr;
  // The map's branch offices, which stand on it without a pin: no screen of the map opens them.
  std::vector<const SpawnDefinition*> BranchOffices;
  // The stations of the map's long-distance line, which stand on it without a pin likewise.
  std::vector<const SpawnDefinition*> LongDistanceStations;
  Ref<SceneObject> Root;
  std::optional<SpawnPointLocator> SpawnPoints;
  DestinationDependencyValidator Validator;
  std::optional<ModelTrainSpawner> Spawner;
  Ref<EnvironmentComponent> EnvironmentManager;
  Ref<ParticleMeshManager> Particles;
  Ref<TrainManager> TrainModels;
  Ref<CameraManager> CameraRig;
  Ref<CameraBrain> Brain;
  MapInput Input;
  // The continent's model of the map, shared, so that what opens through either is open for both.
  std::shared_ptr<MapModel> Model;
  // The zones that stood locked, under clouds, and have not opened since.
  std::vector<std::string> LockedZones;
  LockedZoneClouds Covers;
  // The map's zone components by zone name, which take the covers off mini-zones as they open.
  ZoneManager Zones;
  // The environment's sky, by its key; empty while the map shows the stage's own.
  std::string Sky;
  // Zones opened while a screen stood over the map, whose clouds part once the map has the view again.
  std::vector<std::string> ZonesToUncover;
  // A destination's screen holds the view, from its focus until the map has the view again: the clouds that a site's
  // stage parts wait for it.
  bool Focused = false;
  std::optional<Xoshiro256ss> ChestChance;
  // Ends first, while the scene it stands in is still there.
  std::unique_ptr<MapChest> Chest;
};

MapWorld::MapWorld(Settings settings) : settings(std::move(settings)), models(library, this->settings.Stage) {
  libraryRead = std::async(std::launch::async, [this] { library.AddFolder(this->settings.ModelsFolder); }).share();
  if (DynamicQualitySettings* quality = this->settings.Quality) {
    cloudQuality.SetQualityLevel(static_cast<QualityLevel>(quality->SelectedQualityLevel()));
    qualityChanged = quality->QualityLevelChanged.Subscribe(
        [this](DynamicQualityLevel level) { cloudQuality.SetQualityLevel(static_cast<QualityLevel>(level)); });
  } else {
    cloudQuality.SetQualityLevel(QualityLevel::Low);
  }
  if (LiveOpsEventApi* liveOps = this->settings.LiveOps) {
    liveOpsQuestRemoved = liveOps->QuestRemoved.Subscribe([this](Id questId, const std::string& spawnPointKey) {
      RemoveDestination(LiveOpsEventQuest::DestinationType, questId, spawnPointKey);
    });
    liveOpsQuestAdded = liveOps->QuestAdded.Subscribe(
        [this](Id questId) { Detach(AddDestination(std::string(LiveOpsEventQuest::DestinationType), questId)); });
  }
}

MapWorld::~MapWorld() {
  Unload();
}

void MapWorld::Unload() {
  if (!part) {
    return;
  }
  if (part->TrainModels) {
    part->TrainModels->Clear();
  }
  if (part->EnvironmentManager) {
    part->EnvironmentManager->UnloadEnvironment();
  }
  part->Chest.reset();
  if (part->SpawnPoints) {
    part->SpawnPoints->Clear();
  }
  // The pins' layer stands on the interface's canvas, outside the map's scene.
  if (part->Input.Pins) {
    part->Input.Pins->Object().Destroy();
  }
  if (!part->Sky.empty()) {
    settings.Stage.SetSky(DefaultSky);
    part->Sky.clear();
  }
  // The map's objects end while what they point to still stands.
  if (part->Stage != nullptr) {
    settings.Loop.UnloadScene(*part->Stage);
  }
  part.reset();
}

// One boundary per zone of the map, in the definition's order, open where the player's zone of that name is.
CameraManagerData ZoneBoundaries(const MapDefinition& definition, const std::vector<Zone>& zones) {
  CameraManagerData data;
  for (const ZoneDefinition& zoneDefinition : definition.ZoneDefinitions) {
    const auto zone = std::ranges::find(zones, zoneDefinition.Name, &Zone::Name);
    CameraBoundary boundary{.Name = zoneDefinition.Name, .IsAccessible = zone != zones.end() && zone->IsUnlocked};
    if (zoneDefinition.BoundaryDefinition.is_object()) {
      boundary.Definition = FromJsonValue<CameraBoundaryDefinition>(zoneDefinition.BoundaryDefinition);
    }
    data.BoundaryObjects.push_back(std::move(boundary));
  }
  return data;
}

void MapWorld::Build(const MapDefinition& definition, const Map& map, LandscapeSetDown landscape) {
  Build(definition, std::make_shared<MapModel>(std::make_shared<Map>(map), &definition), landscape);
}

namespace {

// Where the scene of an environment is described.
std::filesystem::path SceneFile(const std::filesystem::path& worldFolder, const EnvironmentDefinition& environment) {
  return worldFolder / (EnvironmentSceneKey(environment.Asset3DKey) + ".json");
}

}  // namespace

MapWorld::PreparedLandscape MapWorld::StartLandscape(const std::filesystem::path& file) {
  std::promise<MapDescription> description;
  std::promise<Terrain> ground;
  PreparedLandscape started{.Description = description.get_future(), .Ground = ground.get_future(), .Shape = {}};
  // The library is the world's, which waits for this to end before it goes.
  started.Shape =
      std::async(std::launch::async, [file, &library = library, &stage = settings.Stage, libraryRead = libraryRead,
                                      description = std::move(description), ground = std::move(ground)]() mutable {
        MapDescription read;
        try {
          read = LoadMapDescription(file);
        } catch (...) {
          description.set_exception(std::current_exception());
          ground.set_exception(std::current_exception());
          throw;
        }
        description.set_value(read);
        // The ground as it lies before the track levels it, which the build finds the tunnels in: handed over before
        // the landscape is shaped, which waits for the model library as well.
        try {
          ground.set_value(Terrain(read));
        } catch (...) {
          ground.set_exception(std::current_exception());
          throw;
        }
        libraryRead.get();
        Landscape shape = BuildLandscape(read, library);
        // The meshes give back their spare room here rather than on the main thread as the map sets them down.
        for (Mesh* mesh : {&shape.Glints[0], &shape.Glints[1]}) {
          mesh->ShrinkToFit();
        }
        for (std::vector<Mesh>* rails : {&shape.DepotRails, &shape.SimpleDepotRails}) {
          for (Mesh& rail : *rails) {
            rail.ShrinkToFit();
          }
        }
        // The woods and props, the track, the water and the ground never move: one model, cut into squares at the
        // lowest quality, draws them with a draw call a square where each of them took its own. What stands on the
        // ground comes first, so that the ground it hides is left undrawn. Their merging, cutting and packing is
        // done here, and their meshes go here too.
        const auto shared = [](Mesh& mesh) { return std::make_shared<const Mesh>(std::exchange(mesh, {})); };
        const auto scenery = shared(shape.Scenery);
        const auto water = shared(shape.Water);
        const auto land = shared(shape.Ground);
        ReadyLandscape ready;
        ready.Static = stage.PrepareMergedModel({scenery, shared(shape.Track), water, land},
                                                {scenery, shared(shape.SimpleTrack), water, land});
        ready.Rest = std::move(shape);
        return ready;
      });
  return started;
}

void MapWorld::PreparePins() {
  if (IPrefabSource* prefabs = settings.Loop.PrefabSource()) {
    for (const std::string_view key : MapPinPrefabs) {
      prefabs->CompileAhead(key);
    }
  }
}

void MapWorld::PrepareLandscape(const MapDefinition& definition) {
  const EnvironmentDefinition* environment = settings.Definitions.Find(definition.EnvironmentDefinitionSelection);
  if (environment == nullptr) {
    return;
  }
  const std::filesystem::path file = SceneFile(settings.WorldFolder, *environment);
  if (prepared.Shape.valid() && preparedFile == file) {
    return;
  }
  // Another map's landscape still being made is waited for, and dropped.
  prepared = {};
  preparedFile = file;
  prepared = StartLandscape(file);
}

MapWorld::PreparedLandscape MapWorld::TakeLandscape(const std::filesystem::path& file) {
  PreparedLandscape taken = std::exchange(prepared, {});
  if (taken.Shape.valid() && preparedFile == file) {
    return taken;
  }
  // Another map's landscape still being made is waited for, and dropped.
  taken = {};
  return StartLandscape(file);
}

void MapWorld::Build(const MapDefinition& definition, std::shared_ptr<MapModel> model, LandscapeSetDown landscape) {
  Unload();
  const EnvironmentDefinition* environmentDefinition =
      settings.Definitions.Find(definition.EnvironmentDefinitionSelection);
  if (environmentDefinition == nullptr) {
    log.Error("Could not find environment definition with id: {Id}",
              definition.EnvironmentDefinitionSelection.DefinitionId);
    return;
  }
  libraryRead.get();
  PreparedLandscape ready = TakeLandscape(SceneFile(settings.WorldFolder, *environmentDefinition));
  auto built = std::make_unique<Part>(ready.Description.get());
  built->Shape = std::move(ready.Shape);
  built->Model = std::move(model);
  for (const auto& [name, zone] : built->Model->Zones()) {
    if (!zone.IsUnlocked()) {
      built->LockedZones.push_back(name);
    }
  }
  Scene& scene = settings.Loop.CreateScene("Map");
  built->Stage = &scene;
  SceneObject& root = scene.CreateObject("Map");
  built->Root = root;

  built->SpawnPoints.emplace(scene);
  PlaceSpawnPoints(built->Description, scene, settings.Stage, *built->SpawnPoints);
  PlaceChestMarkers(built->Description, scene);
  built->Depot = settings.Definitions.Find(definition.TrainStationDefinitionSelection);
  built->DepotSpawn = settings.Definitions.Find(definition.TrainStationSelection);
  std::vector<std::string_view> miniZones;
  for (const ZoneDefinition& zone : definition.ZoneDefinitions) {
    for (const MiniZoneDefinition& miniZone : zone.MiniZoneDefinitions) {
      miniZones.push_back(miniZone.Name);
      for (const Selection<SpawnDefinition>& office : miniZone.BranchOffices) {
        if (const SpawnDefinition* spawn = settings.Definitions.Find(office)) {
          built->BranchOffices.push_back(spawn);
        }
      }
    }
  }
  // No mini-zone lists the long-distance line; its spawn belongs to the map whose mini-zone it names.
  for (const auto& spawn : settings.Definitions.All<SpawnDefinition>()) {
    if (spawn->Type == LongDistanceDestinationSlot::DestinationType &&
        std::ranges::find(miniZones, spawn->MiniZoneName) != miniZones.end()) {
      built->LongDistanceStations.push_back(spawn.get());
    }
  }
  // A mini-zone counts as open only inside an open zone: a mini-zone that ships open in a zone that a level still
  // locks lies under that zone's clouds, and its destinations would show through them.
  built->Validator.IsMiniZoneUnlocked = [model = built->Model.get()](std::string_view miniZone) {
    for (const auto& [name, zone] : model->Zones()) {
      if (const MiniZone* mini = ZoneHelper::GetMiniZone(zone, miniZone)) {
        return zone.IsUnlocked() && mini->IsUnlocked;
      }
    }
    return false;
  };

  SetUpSky(*built, environmentDefinition->SkyboxAssetKey);
  CameraManager& rig = SetUpCamera(*built, root, *environmentDefinition, definition);
  SetUpDestinations(*built, scene, root, rig, definition);
  SetUpTrains(*built, scene, root, built->Model->Map());
  SetUpTunnels(*built, root, rig, ready.Ground.get());
  part = std::move(built);
  CoverLockedZones(definition);
  PlaceZoneComponents(definition);
  if (landscape == LandscapeSetDown::AtOnce) {
    SetDownLandscape();
  }
  Built.Raise();
}

void MapWorld::SetDownLandscape() {
  if (!part || !part->Shape.valid()) {
    return;
  }
  ReadyLandscape ready = part->Shape.get();
  Landscape& landscape = ready.Rest;
  SceneObject* root = part->Root.Get();
  if (root == nullptr) {
    return;
  }
  const auto shared = [](Mesh& mesh) { return Finished(std::move(mesh)); };
  // The water's glitter is drawn from the medium quality up.
  SceneObject& water = root->CreateChild("Water");
  water.SetActive(false);
  auto& glitter = water.AddBehaviour<QualityBasedObjectSwitcher>();
  glitter.qualitySettings = settings.Quality;
  std::vector<Ref<SceneObject>> glints;
  for (int set = 0; set < 2; ++set) {
    if (!landscape.Glints[set].IsEmpty()) {
      SceneObject& glint = water.CreateChild("WaterGlints", settings.Stage.MakeModel(shared(landscape.Glints[set])));
      glint.AddBehaviour<WaterGlints>(set);
      glints.emplace_back(glint);
    }
  }
  glitter.switcherData = {{.QualityLevel = DynamicQualityLevel::Low, .Objects = glints, .AreEnabled = false},
                          {.QualityLevel = DynamicQualityLevel::Medium, .Objects = glints, .AreEnabled = true},
                          {.QualityLevel = DynamicQualityLevel::High, .Objects = glints, .AreEnabled = true}};
  water.SetActive(true);
  part->Landscape = settings.Stage.MakePreparedModel(std::move(ready.Static));
  for (std::size_t slot = 0; slot < landscape.DepotRails.size(); ++slot) {
    part->DepotRails.push_back(shared(landscape.DepotRails[slot]));
    part->SimpleDepotRails.push_back(shared(landscape.SimpleDepotRails[slot]));
  }
  ShowDepotRails();
}

void MapWorld::SetUpSky(Part& built, const std::string& skyKey) {
  if (IsBlank(skyKey)) {
    return;
  }
  const std::filesystem::path file = settings.WorldFolder / "skies" / (skyKey + ".json");
  try {
    settings.Stage.SetSky(LoadSkyDescription(file));
    built.Sky = skyKey;
  } catch (const DescriptionError& failure) {
    // The map stands under the stage's own sky.
    log.Error("Could not load the sky {Key}: {Error}", skyKey, std::string(failure.what()));
  }
}

// The camera: a brain that films for the stage, a virtual camera that follows the target the map camera moves.
CameraManager& MapWorld::SetUpCamera(Part& built, SceneObject& root, const EnvironmentDefinition& environmentDefinition,
                                     const MapDefinition& definition) {
  SceneObject& target = root.CreateChild("CameraTarget");
  built.Brain = root.CreateChild("MainCamera").AddBehaviour<CameraBrain>();
  built.Brain->Stage = &settings.Stage;
  auto& camera = root.CreateChild("MapCamera").AddBehaviour<VirtualCamera>();
  camera.Follow = target;
  camera.FollowOffset = {0, 0, -175};
  auto& rig = root.CreateChild("CameraManager").AddBehaviour<CameraManager>();
  rig.Framerate = settings.Framerate;
  // Zoomed out, the map is seen near enough for its destinations to read, at a slant that shows their sides.
  rig.MinZZoom = camera.FollowOffset.z;
  rig.RotationMin = 60;
  // A step of the wheel takes 6% off the distance or adds it, near or far: about fifteen steps from end to end, and
  // a pinch's spread of a third of the screen's height the whole way.
  rig.ZoomCurve = ProportionalZoomCurve(rig.MinZZoom, rig.MaxZZoom, 0.03f);
  rig.SceneVirtualCameras = {{.VirtualCameraKey = "Map", .Camera = camera}};
  // The close-up that rides with a followed train, over the map camera while it is on.
  auto& closeUp = root.CreateChild("FollowCloseUpCamera").AddBehaviour<VirtualCamera>();
  closeUp.Priority = camera.Priority + 10;
  closeUp.FieldOfView = 50;
  closeUp.Object().SetActive(false);
  rig.CloseUpCamera = closeUp;
  const MapDescription& shape = built.Description;
  // The generated ground reaches a margin past the map's own rectangle; past that the view would show nothing.
  const glm::vec2 land = glm::vec2(shape.Width, shape.Depth) / 2.0f + glm::vec2(Terrain::MarginX, Terrain::MarginZ);
  rig.Land = CameraManager::GroundRectangle{.Min = -land, .Max = land};
  rig.ScreenSize = settings.CanvasSize;
  rig.InitializeData(environmentDefinition.CameraSettingsDefinition,
                     ZoneBoundaries(definition, built.Model->Map().Zones));
  // The map opens on its depot, the line of the first trip and where it leads, as near as they all fit between the
  // top bar and the row of buttons below, whose tiles and their badges stand 200 high.
  rig.FrameGround(shape.OpeningGround(), ScreenMargins{.Left = 40, .Right = 40, .Top = 150, .Bottom = 200});
  built.CameraRig = rig;
  return rig;
}

// The destinations, each kind by its subsystem, and the map's input and chest.
void MapWorld::SetUpDestinations(Part& built, Scene& scene, SceneObject& root, CameraManager& rig,
                                 const MapDefinition& definition) {
  auto& environment =
      root.CreateChild("Environment").AddBehaviour<EnvironmentComponent>(*built.SpawnPoints, built.Validator);
  EnvironmentContext context{.SpawnPoints = &*built.SpawnPoints,
                             .Models = &models,
                             .Validator = &built.Validator,
                             .Clock = &settings.Clock,
                             .IsDragging = [] { return false; },
                             .IsZooming = [] { return false; },
                             .SetCameraTarget =
                                 [rig = Ref<CameraManager>(rig)](SpawnPointComponent& spawn) {
                                   if (rig) {
                                     rig->TurnToDestination(spawn.Object().WorldPosition());
                                   }
                                 },
                             .PinScreenPosition = [](const SpawnPointComponent&) { return glm::vec2(0); },
                             .NextOnboardingStep = settings.NextOnboardingStep};
  if (settings.Pointer != nullptr && settings.Canvas != nullptr && settings.Pool != nullptr) {
    built.Input = SetUpMapInput({.Canvas = settings.Canvas,
                                 .Host = &root,
                                 .Pool = settings.Pool,
                                 .Pointer = settings.Pointer,
                                 .Camera = &rig,
                                 .Brain = built.Brain.Get(),
                                 .ScreenSize = settings.CanvasSize,
                                 .Framerate = settings.Framerate,
                                 .SendZoomEvent = settings.SendZoomEvent,
                                 .Environment = &environment},
                                context);
  }
  // A site's stages stand on its model, set up the first time the site is placed there.
  built.Particles = root.CreateChild("ParticleMeshManager").AddBehaviour<ParticleMeshManager>(settings.Stage);
  auto initializeStage = [this, built = &built, environment = &environment, pins = context.Pins](const std::string& key,
                                                                                                 int stage) {
    SpawnPointLocator& spawnPoints = *built->SpawnPoints;
    IStageComponent* stages = spawnPoints.GetStageComponent(key);
    if (stages == nullptr) {
      SceneObject* site = spawnPoints.GetSpawnPoint(key).Model();
      if (site == nullptr) {
        return;
      }
      RootStageComponent& root =
          AddSiteStages(*site, key, spawnPoints, models, built->Particles.Get(), SiteStageModels, SiteWorksModels);
      AddSiteClouds(*built, key, root, *environment, pins);
      stages = &root;
    }
    stages->Initialize(stage);
  };
  const EnvironmentInputs inputs{.Context = context,
                                 .Definitions = settings.Definitions,
                                 .Definition = definition,
                                 .InitializeStage = std::move(initializeStage),
                                 .LongDistanceStations = &built.LongDistanceStations};
  for (const EnvironmentKind& kind : settings.Kinds) {
    if (auto subsystem = kind.Make(inputs)) {
      environment.AddSubSystem(std::string(kind.Type), std::move(subsystem));
    }
  }
  if (settings.Chest) {
    built.ChestChance.emplace(static_cast<std::int64_t>(settings.Seed));
    built.Chest = std::make_unique<MapChest>(MapChest::Services{.Source = settings.Chest.get(),
                                                                .Random = &*built.ChestChance,
                                                                .Clock = &settings.Clock,
                                                                .Scene = &scene,
                                                                .Models = &models,
                                                                .Pins = context.Pins});
    environment.SetChest(*built.Chest);
  }
  built.EnvironmentManager = environment;
}

// The trains' models on the map's rails.
void MapWorld::SetUpTrains(Part& built, Scene& scene, SceneObject& root, const Map& map) {
  const DefinitionSet& definitions = settings.Definitions;
  built.Spawner.emplace(scene, library, models, settings.Definitions);
  MineCache& mines = settings.Mines;
  TrainFacts facts{.StarLevel = [&definitions](const Train& train) { return StarLevelRow(train, definitions); },
                   .AssignmentMapId = [&mines, mapId = map.Id](const Train& train) -> Id {
                     if (!train.AssigneeData) {
                       return 0;
                     }
                     if (train.AssigneeData->DestinationType == "Mine") {
                       const Mine* mine = mines.Find(train.AssigneeData->DestinationId);
                       return mine ? mine->MapId : 0;
                     }
                     return mapId;
                   },
                   .Destination = [&mines](const Train& train) -> std::optional<RouteDestination> {
                     // Mines are the destinations that trains are sent to.
                     if (!train.AssigneeData || train.AssigneeData->DestinationType != Mine::DestinationType) {
                       return std::nullopt;
                     }
                     const Mine* mine = mines.Find(train.AssigneeData->DestinationId);
                     if (mine == nullptr) {
                       return std::nullopt;
                     }
                     return RouteDestination{.Kind = std::string(Mine::DestinationType),
                                             .DefinitionId = mine->Definition.DefinitionId};
                   },
                   .DepotSlots = [this] { return DepotSlots(); },
                   .SendSpawnTrainIssue = settings.SendSpawnTrainIssue};
  built.TrainModels = root.CreateChild("Trains").AddBehaviour<TrainManager>(
      built.Rails, nullptr, settings.Clock, *built.Spawner, std::move(facts), settings.Seed);
  built.Spawner->ReportTapsTo(*built.TrainModels);
  if (settings.Audio != nullptr && settings.Sounds != nullptr) {
    built.Spawner->UseSounds({.Running = settings.Audio->LoadClip(*settings.Sounds, "Sfx_TrainLoop"),
                              .Horn = settings.Audio->LoadClip(*settings.Sounds, "Sfx_Horn"),
                              .Whistle = settings.Audio->LoadClip(*settings.Sounds, "Sfx_Whistle")});
    built.TrainModels->UseSoundEffects(&settings.Audio->Sfx());
  }
}

void MapWorld::SetUpTunnels(Part& built, SceneObject& root, CameraManager& rig, const Terrain& ground) {
  const std::vector<TunnelMouths> tunnels = FindTunnels(built.Rails.Network(), ground);
  if (tunnels.empty()) {
    return;
  }
  auto& volumes = root.CreateChild("TunnelTriggers").AddBehaviour<TunnelTriggerVolumes>(tunnelTriggers, rig);
  for (const TunnelMouths& tunnel : tunnels) {
    volumes.AddTunnel(tunnel);
  }
}

void MapWorld::CoverLockedZones(const MapDefinition& definition) {
  const MapDescription& shape = part->Description;
  // The landscape's zones are the definition's, in the same order.
  for (std::size_t index = 0; index < definition.ZoneDefinitions.size() && index < shape.Zones.size(); ++index) {
    const ZoneDefinition& zoneDefinition = definition.ZoneDefinitions[index];
    const ZoneModel* zone = ZoneHelper::GetZone(*part->Model, zoneDefinition.Name);
    if (zone == nullptr || zone->IsUnlocked()) {
      continue;
    }
    std::vector<MeshCopies> cover = BuildZoneClouds(shape, shape.Zones[index], library);
    const Bounds bounds = BoundsOf(cover);
    if (bounds.IsEmpty()) {
      continue;
    }
    SceneObject& group = part->Root->CreateChild("Clouds_" + zoneDefinition.Name);
    auto& clouds = group.AddBehaviour<CloudParent>(cloudQuality);
    clouds.Materials = CloudLooks;
    clouds.Middle = bounds.Centre();
    clouds.Clouds.emplace_back(
        group.CreateChild("Cloud", settings.Stage.MakeModelOfCopies(std::move(cover))).AddBehaviour<AnimatedCloud>());
    part->Covers.Cover(zoneDefinition.Name, clouds);
  }
}

void MapWorld::AddSiteClouds(Part& built, const std::string& key, RootStageComponent& stages,
                             EnvironmentComponent& environment, const PinDisplay& pins) {
  const MapDescription& shape = built.Description;
  const MapSpawn* spawn = shape.FindSpawn(key);
  if (spawn == nullptr) {
    return;
  }
  for (std::size_t index = 0; index < spawn->Clouds.size(); ++index) {
    const MapSiteClouds& ground = spawn->Clouds[index];
    // Each group of the map lies differently from the zones' clouds and from the others.
    const MapZone cover{.Id = 1000 + 10 * (spawn - shape.Spawns.data()) + static_cast<std::int64_t>(index),
                        .Outline = ground.Outline};
    std::vector<MeshCopies> copies = BuildZoneClouds(shape, cover, library);
    const Bounds bounds = BoundsOf(copies);
    if (bounds.IsEmpty()) {
      continue;
    }
    // Left hidden, as a site loaded at the very stage that parts them has seen them go; a stage below shows them.
    SceneObject& group = built.Root->CreateChild(fmt::format("Clouds_{}_{}", key, index));
    group.SetActive(false);
    auto& clouds = group.AddBehaviour<CloudParent>(cloudQuality);
    clouds.Materials = CloudLooks;
    clouds.UnlockStage = ground.UnlockStage;
    clouds.Middle = bounds.Centre();
    // Held while a destination's screen or a site's cut scene holds the view, or a screen that hides the world, such
    // as a reward's, stands over the map.
    clouds.Held = [&built, shown = CommonLocator::Global().TryGet<WorldShowSwitch>()] {
      return built.Focused || (shown && !shown->IsShown());
    };
    // The map camera turns to the ground before the clouds part, wherever the player left it.
    clouds.Reveal = [&built, middle = clouds.Middle] {
      CameraManager* rig = built.CameraRig.Get();
      if (rig == nullptr) {
        return 0.0f;
      }
      rig->OnboardingCameraMoveToTarget(middle, RevealSeconds, std::nullopt);
      return RevealSeconds;
    };
    clouds.Clouds.emplace_back(
        group.CreateChild("Cloud", settings.Stage.MakeModelOfCopies(std::move(copies))).AddBehaviour<AnimatedCloud>());
    stages.StageComponents.emplace_back(clouds);
    // The lock over the ground stands amid the clouds until they part.
    SceneObject& place = built.Root->CreateChild(fmt::format("LockedPin_{}_{}", key, index));
    place.SetWorldPosition(bounds.Centre());
    auto& marker = place.AddBehaviour<PinStageComponent>(environment, pins);
    marker.EnabledStage = 0;
    marker.DisabledStage = ground.UnlockStage;
    marker.Reason = [this, key, stage = ground.UnlockStage] { return LockedLandReason(key, stage); };
    marker.StaysWhile = [parting = Ref<CloudParent>(clouds)] {
      return parting && parting->Object().ActiveSelf() && parting->IsFading();
    };
    stages.StageComponents.emplace_back(marker);
  }
}

std::string MapWorld::LockedLandReason(const std::string& siteKey, int stage) const {
  const auto texts = CommonLocator::Global().TryGet<ITextsApi>();
  std::string site = siteKey;
  for (const auto& spawn : settings.Definitions.All<SpawnDefinition>()) {
    if (spawn->Name != siteKey) {
      continue;
    }
    if (const auto* construction = settings.Definitions.Find<ConstructionDefinition>(spawn->Selection.DefinitionId)) {
      site = texts ? texts->GetText(construction->DestinationNameKey) : construction->Name;
    }
    break;
  }
  const std::array<std::string, 2> values{site, std::to_string(stage)};
  return texts ? texts->GetText(LockedLandTextKey, values) : fmt::format("{} {}", site, stage);
}

void MapWorld::PlaceZoneComponents(const MapDefinition& definition) {
  const MapDescription& shape = part->Description;
  MapModel* model = part->Model.get();
  const auto isUnlocked = [model](std::string_view zone, std::string_view miniZone) {
    const MiniZone* mini = ZoneHelper::GetMiniZone(*model, zone, miniZone);
    return mini != nullptr && mini->IsUnlocked;
  };
  // The landscape's zones are the definition's, in the same order.
  for (std::size_t index = 0; index < definition.ZoneDefinitions.size() && index < shape.Zones.size(); ++index) {
    const ZoneDefinition& zoneDefinition = definition.ZoneDefinitions[index];
    SceneObject& zoneObject = part->Root->CreateChild("Zone_" + zoneDefinition.Name);
    // Enabled once its mini-zones are in place, so that it takes the covers of the open ones off as it starts.
    zoneObject.SetActive(false);
    auto& zone = zoneObject.AddBehaviour<ZoneComponent>(part->Zones, isUnlocked);
    for (const MiniZoneDefinition& miniZoneDefinition : zoneDefinition.MiniZoneDefinitions) {
      SceneObject& miniObject = zoneObject.CreateChild("MiniZone_" + miniZoneDefinition.Name);
      auto& miniZone = miniObject.AddBehaviour<MiniZoneStageComponent>();
      miniZone.MiniZoneTarget = miniZoneDefinition.Name;
      const auto& covers = shape.Zones[index].MiniZones;
      const auto cover = std::ranges::find(covers, miniZoneDefinition.Name, &MapMiniZone::Name);
      if (cover != covers.end()) {
        const MapZone ground{.Outline = cover->Outline};
        std::vector<MeshCopies> copies = BuildZoneClouds(shape, ground, library);
        if (!BoundsOf(copies).IsEmpty()) {
          SceneObject& clouds = miniObject.CreateChild("Cover", settings.Stage.MakeModelOfCopies(std::move(copies)));
          miniZone.Container = clouds;
          // The cover's clouds look as the zones' do at each quality.
          auto& looks = miniObject.AddBehaviour<DynamicQualityMaterialSwitcher>(cloudQuality);
          looks.MeshRenderers = {clouds};
          looks.Materials = CloudLooks;
        }
      }
      zone.MiniZoneComponents.emplace_back(miniZone);
    }
    zone.SetZoneTarget(zoneDefinition.Name);
    zoneObject.SetActive(true);
  }
}

std::vector<int> MapWorld::DepotSlots() const {
  if (settings.DepotSlots) {
    return settings.DepotSlots();
  }
  std::vector<int> slots;
  for (int slot = 0; part && part->Depot != nullptr && slot < part->Depot->InitialSlotCount; ++slot) {
    slots.push_back(slot);
  }
  return slots;
}

void MapWorld::ShowDepotRails() {
  if (!part) {
    return;
  }
  std::vector<int> shown;
  for (const int slot : DepotSlots()) {
    if (slot >= 0 && static_cast<std::size_t>(slot) < part->DepotRails.size()) {
      shown.push_back(slot);
    }
  }
  ShowRailsOf(std::move(shown));
}

void MapWorld::ShowTrainStationRail(int slotIndex) {
  if (part && slotIndex >= 0 && static_cast<std::size_t>(slotIndex) < part->DepotRails.size()) {
    std::vector<int> shown = part->ShownRails;
    shown.push_back(slotIndex);
    ShowRailsOf(std::move(shown));
  }
}

void MapWorld::ShowRailsOf(std::vector<int> slots) {
  std::ranges::sort(slots);
  const auto [end, last] = std::ranges::unique(slots);
  slots.erase(end, last);
  if (part->ShownRailsModel && slots == part->ShownRails) {
    return;
  }
  std::vector<std::shared_ptr<const Mesh>> rails;
  std::vector<std::shared_ptr<const Mesh>> simpleRails;
  for (const int slot : slots) {
    rails.push_back(part->DepotRails[static_cast<std::size_t>(slot)]);
    simpleRails.push_back(part->SimpleDepotRails[static_cast<std::size_t>(slot)]);
  }
  part->ShownRailsModel = settings.Stage.MakeMergedModel(std::move(rails), std::move(simpleRails));
  part->ShownRails = std::move(slots);
}

void MapWorld::LoadEnvironment(Id mapId) {
  if (part && part->EnvironmentManager) {
    std::vector<SpawnDefinition> spawns;
    for (const auto& spawn : settings.Definitions.All<SpawnDefinition>()) {
      spawns.push_back(*spawn);
    }
    std::vector<ConstructionDefinition> sites;
    for (const auto& site : settings.Definitions.All<ConstructionDefinition>()) {
      sites.push_back(*site);
    }
    part->Rails.BindDestinations(spawns, sites);
    std::vector<LiveOpsEventDefinition> events;
    for (const auto& event : settings.Definitions.All<LiveOpsEventDefinition>()) {
      events.push_back(*event);
    }
    part->Rails.BindEventQuests(events);
    // The depot's shed stands over its yard; the depot opens from the screen's button, not from the map.
    if (part->Depot != nullptr && part->DepotSpawn != nullptr &&
        part->SpawnPoints->DoesSpawnPointExist(part->DepotSpawn->Name)) {
      part->SpawnPoints->GetSpawnPoint(part->DepotSpawn->Name).LoadModel(models, part->Depot->Asset3DKey, {});
    }
    StandBuildingsWithoutPins();
    part->EnvironmentManager->LoadEnvironment(mapId);
  }
}

void MapWorld::StandBuildingsWithoutPins() {
  if (std::ranges::any_of(settings.Kinds, [](const EnvironmentKind& kind) {
        return kind.Type == BranchOfficeEnvironmentSubSystem::DestinationType;
      })) {
    return;
  }
  SpawnPointLocator& spawnPoints = *part->SpawnPoints;
  for (const SpawnDefinition* spawn : part->BranchOffices) {
    const auto* office = settings.Definitions.Find<BranchOfficeDefinition>(spawn->Selection.DefinitionId);
    if (office != nullptr && spawnPoints.DoesSpawnPointExist(spawn->Name)) {
      spawnPoints.GetSpawnPoint(spawn->Name).LoadModel(models, office->Asset3DKey, {});
    }
  }
}

void MapWorld::StartChest(bool onboardingInProgress, Event<>& onboardingEnd) {
  if (part && part->Chest) {
    part->Chest->StartOnMapLoaded(onboardingInProgress, onboardingEnd);
  }
}

MapChest* MapWorld::Chest() const {
  return part ? part->Chest.get() : nullptr;
}

bool MapWorld::IsDestinationAvailable(const SpawnDefinition& spawn) const {
  return part && part->Validator.IsDestinationAvailable(spawn);
}

void MapWorld::CreateCrossroads() {
  if (!part || part->Points) {
    return;
  }
  part->Points.emplace(part->Rails.Routes());
  part->Root->CreateChild("Crossroads").AddBehaviour<CrossroadKeeper>(*part->Points);
  if (part->TrainModels) {
    part->TrainModels->UseCrossroads(*part->Points);
  }
}

void MapWorld::SpawnTrainsOnRails(const std::vector<Train>& trains, Id mapId) {
  // The depot may have changed since the map was set down.
  ShowDepotRails();
  if (part && part->TrainModels) {
    part->TrainModels->SpawnTrainsOnRails(trains, mapId);
  }
}

TrainManager* MapWorld::Trains() const {
  return part ? part->TrainModels.Get() : nullptr;
}

EnvironmentComponent* MapWorld::Environment() const {
  return part ? part->EnvironmentManager.Get() : nullptr;
}

CameraManager* MapWorld::Camera() const {
  return part ? part->CameraRig.Get() : nullptr;
}

WorldPinsManager* MapWorld::Pins() const {
  return part ? part->Input.Pins.Get() : nullptr;
}

const MapModel* MapWorld::Model() const {
  return part ? part->Model.get() : nullptr;
}

MapInteractionComponent* MapWorld::Interaction() const {
  return part ? part->Input.Interaction.Get() : nullptr;
}

const MapDescription* MapWorld::Description() const {
  return part ? &part->Description : nullptr;
}

void MapWorld::HideEnvironmentSubsystem() {
  if (auto* environment = Environment()) {
    environment->HideEnvironmentSubsystem();
  }
}

void MapWorld::ShowEnvironmentSubsystem() {
  if (auto* environment = Environment()) {
    environment->ShowEnvironmentSubsystem();
  }
}

void MapWorld::RegisterEvents(EventBuilder& events, bool tappingEnabled) {
  if (auto* environment = Environment()) {
    environment->RegisterEvents(events, tappingEnabled);
  }
}

void MapWorld::MapInteractionSetup() {
  if (auto* environment = Environment()) {
    environment->MapInteractionSetup();
  }
}

void MapWorld::EnableMapInteraction() {
  if (auto* environment = Environment()) {
    environment->EnableMapInteraction();
  }
}

void MapWorld::OnboardingDisableActions(const std::vector<std::string>& onboardingKeys) {
  if (!part) {
    return;
  }
  if (auto* pins = part->Input.Pins.Get()) {
    dynamic_cast<InterfaceNode&>(pins->Object().Node()).SetProperty("onboardingDim", true);
  }
  if (auto* interaction = part->Input.Interaction.Get()) {
    interaction->DisableAction();
  }
  if (part->SpawnPoints) {
    part->SpawnPoints->OnboardingDisableActions(onboardingKeys);
  }
}

void MapWorld::OnboardingEnableActions(const std::vector<std::string>& onboardingKeys) {
  if (!part) {
    return;
  }
  if (part->SpawnPoints) {
    part->SpawnPoints->OnboardingEnableActions(onboardingKeys);
  }
  if (auto* interaction = part->Input.Interaction.Get()) {
    interaction->EnableAction(false);
  }
  if (auto* pins = part->Input.Pins.Get()) {
    dynamic_cast<InterfaceNode&>(pins->Object().Node()).SetProperty("onboardingDim", false);
  }
}

void MapWorld::OnboardingCameraMoveToTarget(std::optional<glm::vec3> targetPosition, float seconds,
                                            std::optional<float> zoomRatio) {
  if (CameraManager* camera = Camera()) {
    camera->OnboardingCameraMoveToTarget(targetPosition, seconds, zoomRatio);
  }
}

void MapWorld::DisableMapInteraction() {
  if (auto* environment = Environment()) {
    environment->DisableMapInteraction();
  }
}

void MapWorld::RemoveDestination(std::string_view destinationType, Id destinationId,
                                 std::string_view /*spawnPointKey*/) {
  // The subsystem hides the pin of the spawn point it placed the destination on.
  if (auto* environment = Environment()) {
    environment->RemoveDestination(destinationType, destinationId);
  }
}

Task<> MapWorld::AddDestination(std::string destinationType, Id destinationId) {
  if (auto* environment = Environment()) {
    environment->AddDestination(destinationType, destinationId);
  }
  co_return;
}

void MapWorld::UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) {
  if (!part) {
    return;
  }
  // Opened in the shared model already when it came through the continent; a map built on a model of its own opens
  // it here.
  if (MiniZone* mini = ZoneHelper::GetMiniZone(*part->Model, zoneName, miniZoneName)) {
    mini->IsUnlocked = true;
  }
  // The mini-zone's cover comes off; what waits in it shows with the next pass over the destinations.
  part->Zones.UnlockMiniZone(std::string(zoneName), std::string(miniZoneName));
}

IStageComponent* MapWorld::GetStageComponent(std::string_view key) {
  return part && part->SpawnPoints ? part->SpawnPoints->GetStageComponent(key) : nullptr;
}

void MapWorld::RegisterStageComponent(const std::string& key, IStageComponent& component) {
  if (part && part->SpawnPoints) {
    part->SpawnPoints->RegisterStageComponent(key, component);
  }
}

void MapWorld::DeregisterStageComponent(const std::string& key) {
  if (part && part->SpawnPoints) {
    part->SpawnPoints->DeregisterStageComponent(key);
  }
}

void MapWorld::UnlockZone(std::string_view zoneName) {
  if (!part) {
    return;
  }
  // The continent opens the shared model's zone before it tells the map; the clouds that still stand say what is new.
  const auto locked = std::ranges::find(part->LockedZones, zoneName);
  ZoneModel* zone = ZoneHelper::GetZone(*part->Model, zoneName);
  if (zone == nullptr || locked == part->LockedZones.end()) {
    return;
  }
  part->LockedZones.erase(locked);
  zone->SetUnlocked(true);
  // A level is reached behind the reward screens that bring it: the clouds stand, dimmed with the map, and part where
  // the player sees them go.
  part->ZonesToUncover.emplace_back(zoneName);
  if (CameraManager* camera = Camera()) {
    camera->UnlockBoundary(zoneName);
  }
  if (EnvironmentComponent* environment = Environment()) {
    environment->UpdateSubSystems();
  }
}

MapDestinationWorld MapWorld::DestinationWorld() const {
  return MapDestinationWorld(Trains(), Camera(), part && part->SpawnPoints ? &*part->SpawnPoints : nullptr,
                             settings.Definitions, settings.CanvasSize);
}

void MapWorld::SendTrain(const Train& train, std::string_view destinationType, Id destinationId) {
  DestinationWorld().SendTrain(train, destinationType, destinationId);
}

void MapWorld::FinishTripAtOnce(const Train& train) {
  DestinationWorld().FinishTripAtOnce(train);
}

void MapWorld::UpdateWagons(const Train& train) {
  DestinationWorld().UpdateWagons(train);
}

void MapWorld::FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) {
  DestinationWorld().FocusOn(spawn, covered);
  if (part) {
    part->Focused = true;
  }
}

void MapWorld::ReleaseFocus() {
  DestinationWorld().ReleaseFocus();
  if (part) {
    part->Focused = false;
    for (const std::string& zone : std::exchange(part->ZonesToUncover, {})) {
      part->Covers.Uncover(zone);
    }
  }
}

void MapWorld::CircleAround(const SpawnInfo& spawn, float degrees) {
  DestinationWorld().CircleAround(spawn, degrees);
  // A site's cut scene holds the view as its screen does, until the map has it again.
  if (part) {
    part->Focused = true;
  }
}

}  // namespace Tavrin::Lumex

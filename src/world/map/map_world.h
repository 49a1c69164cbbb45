// The 3D world of the map being played: its landscape, its rails and their crossroads, the anchors of its
// destinations, the environment that sets the player's destinations on them, the trains on the rails and the camera
// over it all. One map stands at a time: building another takes the last one down first, and so does a reload of the
// game before the pools let go of what the map was made of.
#pragma once

#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "client/construction/construction_api.h"
#include "client/map/continent_api.h"
#include "client/map/map_model.h"
#include "engine/input/pointer_input.h"
#include "engine/mesh/model_library.h"
#include "engine/scene/frame_loop.h"
#include "engine/world/world_models.h"
#include "engine/world/world_stage.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "model/map/continent.h"
#include "widgets/destination/destination_screen.h"
#include "widgets/destination/destination_services.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/onboarding/onboarding_actions.h"
#include "world/camera/camera_manager.h"
#include "world/camera/tunnel_triggers.h"
#include "world/environment/clouds.h"
#include "world/environment/environment_kinds.h"
#include "world/environment/environment_manager.h"
#include "world/interaction/map_input.h"
#include "world/landscape/landscape.h"
#include "world/landscape/terrain.h"
#include "world/rails/crossroads.h"
#include "world/rails/map_rails.h"
#include "world/trains/train_manager.h"
#include "world/trains/train_spawner.h"

namespace Tavrin {
class AssetCatalog;
}
namespace Tavrin::Audio {
class AudioManager;
}

namespace Tavrin::Lumex {

class MineCache;
class MapDestinationWorld;
class RootStageComponent;
class LiveOpsEventApi;

// The camera's boundaries of a map: one per zone of its definition, in that order, open where the player's zone of
// that name is unlocked.
CameraManagerData ZoneBoundaries(const MapDefinition& definition, const std::vector<Zone>& zones);

// The sky behind a map whose environment names none, as the stage starts.
inline const Rgb DefaultSky = RgbFromHex(0x9cc9de);

class MapWorld final : public IEnvironmentComponent,
                       public IDestinationWorld,
                       public IDestinationManager,
                       public IStageComponentLocator,
                       public IZoneManager,
                       public IOnboardingWorldActions,
                       public IOnboardingCameraAction {
 public:
  struct Settings {
    FrameLoop& Loop;
    IWorldStage& Stage;
    const IClock& Clock;
    const DefinitionSet& Definitions;
    // The mines, through which a train's trip to a mine finds the map the mine lies on.
    MineCache& Mines;
    // The kinds that a map places, each by its subsystem, in the order they are set down; a kind without a row is
    // not placed.
    std::vector<EnvironmentKind> Kinds;
    // The running live event, whose quests come and go on the map as it adds and removes them.
    LiveOpsEventApi* LiveOps = nullptr;
    // The slot indexes of the active map's depot, in slot order; without it the depot has the slots its definition
    // starts with.
    std::function<std::vector<int>()> DepotSlots;
    // The player's chest on the map; without it no chest is placed.
    std::shared_ptr<IMapChestSource> Chest;
    // The id of the tutorial's next step, -1 when none is pending; without it no step is.
    std::function<std::int64_t()> NextOnboardingStep;
    // The drawing quality, which the clouds over the zones not yet opened follow; without it they keep the lowest.
    DynamicQualitySettings* Quality = nullptr;
    // The player's hands on the map, and the canvas and pool that its pins are drawn from; without them the map
    // shows no pins and takes no taps.
    PointerInput* Pointer = nullptr;
    SceneObject* Canvas = nullptr;
    Pooling::PoolManager* Pool = nullptr;
    std::function<glm::vec2()> CanvasSize;
    // Smooth frames while the map moves; the zooms go to analytics.
    FramerateManager* Framerate = nullptr;
    std::function<void(ZoomAnalyticsEvent)> SendZoomEvent;
    std::function<void(const SpawnTrainIssueEvent&)> SendSpawnTrainIssue;
    // The trains' sounds and the player's volume they follow; without them trains are silent.
    Audio::AudioManager* Audio = nullptr;
    const AssetCatalog* Sounds = nullptr;
    // Where the maps' descriptions and the models lie.
    std::filesystem::path WorldFolder;
    std::filesystem::path ModelsFolder;
    std::uint64_t Seed = 1;
  };

  explicit MapWorld(Settings settings);
  ~MapWorld() override;

  // Takes the map that stands down: trains, destinations, rails, landscape and camera.
  void Unload();
  // When a build sets down the ground, water, track, woods and depot rails that are generated on a thread of their own.
  enum class LandscapeSetDown {
    // Before the build returns.
    AtOnce,
    // At `SetDownLandscape`, so that what the build's caller sets down next is made while they are generated.
    Later
  };

  // Starts reading the description of the map's environment and generating its ground, water, track and woods on a
  // thread of their own, so that they are made while the map's data loads; the next `Build` of that map takes them
  // over, and a map built without them starts them as it builds.
  void PrepareLandscape(const MapDefinition& definition);
  // Starts compiling the prefabs of the pins' layer and of the map's pins where the prefabs come from, so that the
  // frame that builds the map makes its pins without compiling them.
  void PreparePins();
  // Sets down the landscape, rails and camera of the map's environment and readies its destinations and trains.
  // Throws DescriptionError when the environment's scene cannot be read; a map without an environment definition is
  // reported and nothing is set down.
  void Build(const MapDefinition& definition, const Map& map, LandscapeSetDown landscape = LandscapeSetDown::AtOnce);
  // The same on the continent's model of the map, whose zones the map then shares with the continent.
  void Build(const MapDefinition& definition, std::shared_ptr<MapModel> model,
             LandscapeSetDown landscape = LandscapeSetDown::AtOnce);
  // Sets down the landscape of a map built with `LandscapeSetDown::Later`, waiting for its generation to end; nothing
  // happens when it stands already or no map does. Throws what generating it threw.
  void SetDownLandscape();
  bool IsBuilt() const { return part != nullptr; }
  // Raised at the end of each `Build` that set a map down, in the frame that builds it.
  Event<> Built;

  // Places the player's destinations of the map.
  void LoadEnvironment(Id mapId);
  // Starts the chest's wait once the map stands, or once the tutorial ends while it has not yet come to the chest.
  void StartChest(bool onboardingInProgress, Event<>& onboardingEnd);
  // The crossroads of the rails, which trains wait at.
  void CreateCrossroads();
  void SpawnTrainsOnRails(const std::vector<Train>& trains, Id mapId);
  // Shows the depot's rail of a slot that the player has just bought; the rails of the slots the player owns show
  // from the start.
  void ShowTrainStationRail(int slotIndex);

  // Null while no map stands.
  TrainManager* Trains() const;
  // Null while no map stands, or when the map has no chest source.
  MapChest* Chest() const;
  EnvironmentComponent* Environment() const;
  CameraManager* Camera() const;
  // The pins' layer; null while no map stands, or when the map takes no input.
  WorldPinsManager* Pins() const;
  // What the tunnels of every map tell the follow screen through; it outlives the maps.
  VirtualCameraTriggersManager& TunnelTriggers() { return tunnelTriggers; }
  // Null while no map stands, or when the map takes no input.
  MapInteractionComponent* Interaction() const;
  const MapDescription* Description() const;
  // The model of the map that stands, shared with the continent when the map loading built it; null while none does.
  const MapModel* Model() const;
  // Whether the spawn point's mini-zone is open with every destination it depends on placed; none while no map stands.
  bool IsDestinationAvailable(const SpawnDefinition& spawn) const;

  void HideEnvironmentSubsystem() override;
  void ShowEnvironmentSubsystem() override;
  void RegisterEvents(EventBuilder& events, bool tappingEnabled) override;
  void EnableMapInteraction() override;
  void DisableMapInteraction() override;
  // The map's drag and zoom join the action register again, after the map's loading emptied it.
  void MapInteractionSetup();
  // The tutorial's lock: the map dims under its pins of those keys and holds still.
  void OnboardingDisableActions(const std::vector<std::string>& onboardingKeys) override;
  void OnboardingEnableActions(const std::vector<std::string>& onboardingKeys) override;
  void OnboardingCameraMoveToTarget(std::optional<glm::vec3> targetPosition, float seconds,
                                    std::optional<float> zoomRatio) override;

  // The destination screens' hold on the map that stands; nothing happens while none does.
  void SendTrain(const Train& train, std::string_view destinationType, Id destinationId) override;
  void FinishTripAtOnce(const Train& train) override;
  void UpdateWagons(const Train& train) override;
  void FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) override;
  void ReleaseFocus() override;
  void CircleAround(const SpawnInfo& spawn, float degrees) override;

  // What a finished building site changes on the map that stands: the site's pin goes, the destination it became is
  // placed, or a mini-zone opens so that what waits in it shows. Nothing happens while no map stands.
  void RemoveDestination(std::string_view destinationType, Id destinationId, std::string_view spawnPointKey) override;
  Task<> AddDestination(std::string destinationType, Id destinationId) override;
  // The building sites' stage components of the map that stands; none while none does.
  IStageComponent* GetStageComponent(std::string_view key) override;
  void RegisterStageComponent(const std::string& key, IStageComponent& component) override;
  void DeregisterStageComponent(const std::string& key) override;
  // The continent's copy has opened the mini-zone: the map's own copy, which its destinations read, follows.
  void UnlockMiniZone(std::string_view zoneName, std::string_view miniZoneName) override;
  // A zone that a level opened: its destinations show at once, and the camera may go over it. Its clouds part the
  // next time the map has the view back (`ReleaseFocus`), as it does each time the map screen shows.
  void UnlockZone(std::string_view zoneName) override;

 private:
  struct Part;
  // The landscape as its thread hands it over: the ground, water, track and woods, which never move, readied by the
  // stage as one model, so that setting them down takes the frame little more than handing the stage their buffers;
  // the glints and the depot's rails as meshes.
  struct ReadyLandscape {
    std::shared_ptr<const PreparedMergedModel> Static;
    Landscape Rest;
  };
  // The description of an environment's scene and the landscape generated from it, on a thread of their own: the
  // description is read first, and is there long before the landscape.
  struct PreparedLandscape {
    std::future<MapDescription> Description;
    // The description's ground as it lies before the track levels it, which the tunnels are found in.
    std::future<Terrain> Ground;
    std::future<ReadyLandscape> Shape;
  };

  PreparedLandscape StartLandscape(const std::filesystem::path& file);
  // The prepared landscape of that file, or one started now.
  PreparedLandscape TakeLandscape(const std::filesystem::path& file);
  MapDestinationWorld DestinationWorld() const;
  std::vector<int> DepotSlots() const;
  void ShowDepotRails();
  // Draws the rails of these depot slots, and of no other.
  void ShowRailsOf(std::vector<int> slots);
  // The steps of building a map, in the order they run.
  // The environment's sky, when it names one.
  void SetUpSky(Part& built, const std::string& skyKey);
  CameraManager& SetUpCamera(Part& built, SceneObject& root, const EnvironmentDefinition& environmentDefinition,
                             const MapDefinition& definition);
  void SetUpDestinations(Part& built, Scene& scene, SceneObject& root, CameraManager& rig,
                         const MapDefinition& definition);
  void SetUpTrains(Part& built, Scene& scene, SceneObject& root, const Map& map);
  // Volumes at the mouths of the tunnels that keep the close-up camera out of them.
  void SetUpTunnels(Part& built, SceneObject& root, CameraManager& rig, const Terrain& ground);
  // The clouds over the ground that the site at `key` opens, and the locked pin over them, as the site's stages.
  void AddSiteClouds(Part& built, const std::string& key, RootStageComponent& stages, EnvironmentComponent& environment,
                     const PinDisplay& pins);
  // What a tap on that ground's lock says: the site and the stage that open it.
  std::string LockedLandReason(const std::string& siteKey, int stage) const;
  // Without a row of their kind among the kinds, the map's branch offices stand on it without a pin or taps.
  void StandBuildingsWithoutPins();
  // Covers every zone that the player has not opened with clouds, which clear once the player's level opens it.
  void CoverLockedZones(const MapDefinition& definition);
  // A zone component for every zone of the landscape, with a mini-zone component for each of its mini-zones, whose
  // cover of clouds stands over those of the landscape's mini-zones that are still locked.
  void PlaceZoneComponents(const MapDefinition& definition);

  Settings settings;
  VirtualCameraTriggersManager tunnelTriggers;
  ModelLibrary library;
  WorldModels models;
  // The library's folder is read on a thread of its own from the world's making; whatever reads the library waits
  // for it first.
  std::shared_future<void> libraryRead;
  std::unique_ptr<Part> part;
  QualitySettings cloudQuality;
  Subscription qualityChanged;
  // A claimed live event quest leaves the map, and the quest that takes its place comes on it.
  Subscription liveOpsQuestRemoved;
  Subscription liveOpsQuestAdded;
  Logger log = LogManager::GetLogger("EnvironmentComponent");
  // Last, so that a generation still running ends before the library it reads goes.
  std::filesystem::path preparedFile;
  PreparedLandscape prepared;
};

}  // namespace Tavrin::Lumex

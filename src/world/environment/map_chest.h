// The chest that lies on the map now and then: after a wait it is placed at one of the map's chest markers, drawn at
// random, with its pin over it; a tap claims it, with a video first when its reward asks for one, and the wait starts
// again. A claim the server refuses leaves the chest where it is, so that the player can try once there is room.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/clock.h"
#include "engine/scene/behaviour.h"
#include "engine/world/world_models.h"
#include "framework/navigation/event_builder.h"
#include "framework/protocol/records.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "model/train/train.h"
#include "world/environment/spawn_points.h"
#include "world/landscape/map_description.h"

namespace Tavrin::Lumex {

// A claim's answer: the refusal's text, or what the chest granted.
struct [[nodiscard]] ChestCollectResult : Result {
  Lumex::Reward Reward;

  using Result::Result;
};

// Raised on the bus of the screen that takes the map's taps: the claim went through, with what it granted and the
// point of the canvas where the chest's pin stood, from which the goods fly to their counters.
struct MapChestCollectedEvent {
  Reward Granted;
  glm::vec2 StartingPosition{0, 0};
};

// Raised on the same bus when the server refused the claim; the chest stays for another try.
struct MapChestRefusedEvent {
  std::string Error;
};

// How the question over a chest's video ended: watched to its end, declined, or closed while no video could be shown,
// which gives up nothing.
enum class ChestVideoAnswer { Watched, Declined, NotShown };

// What the map needs of the player's chest; the chest feature's client API stands behind it.
class IMapChestSource {
 public:
  virtual ~IMapChestSource() = default;

  // How long until the next chest is placed; none while the player has no chest.
  virtual std::optional<TimeSpan> SpawnWait() = 0;
  // The chest's reward asks for a video that can be watched now.
  virtual bool WantsVideo() = 0;
  // Offers the video.
  virtual Task<ChestVideoAnswer> OfferVideo() = 0;
  virtual Task<ChestCollectResult> Collect() = 0;
  virtual Task<Result> Cancel() = 0;
};

// A place of the map's scene where a chest may be set down.
class ChestSpawnLocation final : public Behaviour {
 public:
  glm::vec3 ChestPosition() const;
};

// Sets the chest markers of the map's description into its scene.
void PlaceChestMarkers(const MapDescription& map, Scene& scene);

// The markers of the scene, in the order they were placed.
std::vector<glm::vec3> FindChestMarkers(const Scene& scene);

class MapChest final : public Lifetime {
 public:
  static constexpr std::string_view ModelKey = "Chest_Wood";
  static constexpr std::string_view PinAssetKey = "Pin_Chest";
  static constexpr std::string_view PinKey = "MapChest";
  // How high over its marker the chest's pin stands.
  static constexpr float PinHeight = 10;

  struct Services {
    IMapChestSource* Source = nullptr;
    IRandom* Random = nullptr;
    const IClock* Clock = nullptr;
    Scene* Scene = nullptr;
    WorldModels* Models = nullptr;
    PinDisplay Pins;
  };

  explicit MapChest(Services services);
  ~MapChest() override;

  // The loaded map's markers; none for a map without any, which is reported and places no chest.
  void SetMarkers(std::vector<glm::vec3> markers);
  void ClearMarkers();

  void StartChestSpawnTimer();
  // What a map that has just loaded does: a chest left standing goes and the wait starts. While the tutorial has not
  // yet come to the chest, the wait starts instead once the tutorial ends.
  void StartOnMapLoaded(bool onboardingInProgress, Event<>& onboardingEnd);
  std::optional<DateTime> SpawnDate() const { return chestSpawnDate; }
  // Places the chest once its date has come; the environment calls it on every pass.
  void Update();

  // The bus that hears how a claim ended.
  void RegisterEvents(EventBuilder& events) { eventBuilder = &events; }
  // A second tap while a claim runs does nothing.
  Task<> ClaimChest();
  void DespawnChest();
  void SetPinVisibility(bool visible);

  bool IsStanding() const { return chest.Get() != nullptr; }
  SceneObject* Chest() const { return chest.Get(); }
  // The claim went through, from the chest's point in the world.
  Event<glm::vec3> Collected;
  // The server refused the claim, with its text.
  Event<const std::string&> Refused;

 private:
  void Spawn();
  void Refuse(const std::string& error);

  Services services;
  std::vector<glm::vec3> chests;
  std::optional<DateTime> chestSpawnDate;
  Ref<SceneObject> chest;
  std::unique_ptr<DestinationPinController> chestPin;
  EventBuilder* eventBuilder = nullptr;
  bool claiming = false;
  bool waitingForOnboarding = false;
  Subscription onboardingEnded;
  Logger log{"MapChest"};
};

}  // namespace Tavrin::Lumex

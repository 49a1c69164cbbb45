// The places of a map where destinations stand. Each anchor of the map's scene carries a spawn point, registered
// under its object's name, the key that the spawn definition placed there names; the environment finds a spawn point
// by that key to set its destination's model down on it, and by the destination it bound there.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/types/ref.h"
#include "client/construction/stage_component.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/behaviour.h"
#include "engine/world/world_models.h"
#include "framework/services/log_manager.h"
#include "model/map/spawn_info.h"
#include "widgets/onboarding/onboarding_actions.h"
#include "widgets/onboarding/onboarding_marks.h"
#include "world/interaction/tappable_object.h"
#include "world/landscape/map_description.h"
#include "world/pins/pin_controller.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex {

class SpawnPointLocator;

// What a spawn point shows its pin with: the pool the pin comes from and the layer it stands on. Without them the
// pin's states are kept but nothing is drawn.
struct PinDisplay {
  Pooling::PoolManager* Pool = nullptr;
  Ref<WorldPinsManager> Pins;
};

class SpawnPointComponent : public Behaviour {
 public:
  // From the spawn point to where its pin stands: over the roof of what stands there.
  glm::vec3 PopupOffset{0, 12, 0};
  // What the environment placed here; null before.
  const Lumex::SpawnDefinition* SpawnDefinition = nullptr;
  // The camera that frames this place when the player focuses it.
  Ref<VirtualCamera> Camera;
  // The locator that the spawn point registers with when it starts.
  SpawnPointLocator* Locator = nullptr;
  // The map's own look of models that several maps stand: the model drawn in place of each key named.
  std::map<std::string, std::string, std::less<>> OwnModels;

  // Sets the destination's model down here, or the map's own look of it, tappable under the name `key` +
  // "_tappable"; the same model key keeps the model that stands, another replaces it.
  SceneObject& LoadModel(WorldModels& models, std::string_view modelKey, std::string_view key = {});
  void ReleaseModel();
  SceneObject* Model() const { return model.Get(); }
  const std::string& ModelKey() const { return modelKey; }
  TappableObjectComponent* GetTappable() const;

  glm::vec3 PinPosition() const;

  // Shows the destination's pin over the spawn point: the data's place, parent and tap are the spawn point's.
  Task<> ShowImagePopup(PinDisplay display, PinData data);
  void HideImagePopup();
  // The pin's controller, made on first use.
  DestinationPinController& MapPinController(Pooling::PoolManager* pool = nullptr);
  const DestinationPinController* PinController() const { return mapPinController.get(); }
  // The pin shows a collect state, so that a tap on it collects.
  bool IsSecondaryClickEventState() const;

  // A tap on the pin runs the first, a tap on the model the second.
  void RegisterClickActionHandler(std::function<void()> popupAction, std::function<void()> tappableAction);
  void UnregisterClickActionHandler();

 protected:
  void Start() override;
  // A spawn point that goes frees its key in the locator, so that a later one of the key can take it.
  void OnDestroy() override;

 private:
  Ref<SceneObject> model;
  std::string modelKey;
  // Whether the locator this spawn point registered with is still there when the point goes.
  LifetimeWatch registeredWith;
  std::function<void()> onClick;
  std::function<void()> onModelClick;
  std::unique_ptr<DestinationPinController> mapPinController;
};

// The text by which a destination is bound to its spawn point: its record's kind and id, such as "Mine_12".
std::string FullEntityId(std::string_view kind, Id id);

// What the tutorial asks of the map's pins while one of its steps locks the other controls.
class SpawnPointLocator final : public Lifetime, public IStageComponentLocator, public IOnboardingWorldActions {
 public:
  explicit SpawnPointLocator(Scene& scene) : scene(scene) {}

  // The first spawn point of a key keeps it; a second is refused with an error.
  void RegisterSpawnPoint(const std::string& key, SpawnPointComponent& spawnPoint);
  bool DoesSpawnPointExist(std::string_view key) const;

  // Never null: an unknown key is reported and given a new spawn point at the scene's origin, so that a destination
  // without a place still loads; the same key then finds that one.
  SpawnPointComponent& GetSpawnPoint(const std::string& key);
  const std::map<std::string, Ref<SpawnPointComponent>, std::less<>>& GetSpawnPoints() const { return spawnPoints; }

  // Binds a destination to its spawn point, replacing an earlier binding; null, with an error, when unbound.
  void RegisterEntityWithSpawnPoint(std::string_view kind, Id id, SpawnPointComponent& spawnPoint);
  SpawnPointComponent* GetSpawnPointByEntity(std::string_view kind, Id id) const;

  // Before another map's environment: every model goes and the tables are emptied.
  void Clear();
  // The spawn point's model goes and the key is free again; its pin and the destinations bound to it stay. An unknown
  // key does nothing.
  void ReleaseSpawnPoint(std::string_view spawnPointKey);
  // As ReleaseSpawnPoint, when the key is still the given spawn point's.
  void ReleaseSpawnPoint(std::string_view spawnPointKey, const SpawnPointComponent& spawnPoint);

  // Files a shown pin under the key of its pointer's target. A pin shown again keeps one entry, under its present
  // key; another pin of a key that is taken is refused with an error.
  void RegisterMapPin(DestinationPinController& pin);
  DestinationPinController* GetMapPin(std::string_view onboardingKey) const;
  void OnboardingDisableActions(const std::vector<std::string>& onboardingKeys) override;
  void OnboardingEnableActions(const std::vector<std::string>& onboardingKeys) override;

  // The stage components of the building sites, by the spawn point names they follow.
  IStageComponent* GetStageComponent(std::string_view key) override;
  void RegisterStageComponent(const std::string& key, IStageComponent& component) override;
  void DeregisterStageComponent(const std::string& key) override;

 private:
  Scene& scene;
  std::map<std::string, IStageComponent*, std::less<>> stageComponents;
  std::map<std::string, Ref<SpawnPointComponent>, std::less<>> spawnPoints;
  std::map<std::string, Ref<SpawnPointComponent>, std::less<>> entities;
  std::map<std::string, Ref<DestinationPinController>, std::less<>> mapPins;
  Logger log{"SpawnPointLocator"};
};

// Marks a spawn point for the tutorial's steps that wait for what stands there, such as "Factory_3_exist". A spawn
// point keeps the first mark it was given, for as long as it stands.
void AttachOnboardingMark(SpawnPointComponent& spawnPoint, std::string key);

// Makes an anchor for every spawn of the map's description, turned as its author turned it, each with its spawn
// point that registers with the locator when it starts and draws the map's own models. The anchors are nodes of the
// stage, so that the models set down on them stand where they do.
void PlaceSpawnPoints(const MapDescription& map, Scene& scene, IWorldStage& stage, SpawnPointLocator& locator);

}  // namespace Tavrin::Lumex

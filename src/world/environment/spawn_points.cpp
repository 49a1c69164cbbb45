/*
 * Manages the places where destinations stand: the model and pin of each, and the tables by which
 * places, pins and building stages are found. PlaceSpawnPoints makes the anchors; each point then
 * files itself with its locator in Start and takes itself out in OnDestroy. Once found by name, a
 * point can be given a model and bound to an entity. A shown pin goes from ShowImagePopup into the
 * locator's pin table, where the tutorial methods look it up to change its drawing order.
 */
#include "world/environment/spawn_points.h"

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/world/collider.h"

namespace Tavrin::Lumex {

namespace {

// Where taps find a destination's model: a box about the size of a destination's yard.
constexpr glm::vec3 TapBoxSize{22, 16, 22};

}  // namespace

SceneObject& SpawnPointComponent::LoadModel(WorldModels& models, std::string_view key, std::string_view tapKey) {
  // Compares the key asked for, since modelKey keeps that one even when OwnModels puts another
  // model in its place. The early return also leaves the tap name of the standing model as it is.
  if (model && modelKey == key) {
    return *model;
  }
  ReleaseModel();
  const auto own = OwnModels.find(key);
  SceneObject& made =
      models.Spawn(own != OwnModels.end() ? std::string_view(own->second) : key, Object().OwnerScene(), &Object());
  model = made;
  modelKey = std::string(key);
  auto& box = made.AddBehaviour<Collider>();
  box.Size = TapBoxSize;
  // Raises the box by half its height, 8 of 16, so that it reaches from the model's origin upwards
  // instead of lying half below it.
  box.Centre = {0, TapBoxSize.y / 2, 0};
  auto& tappable = made.AddBehaviour<TappableObjectComponent>();
  tappable.SetKey(tapKey.empty() ? std::string() : std::string(tapKey) + "_tappable");
  // The handler reads onModelClick at the time of the tap, so an action registered or exchanged
  // after loading takes effect without a reload.
  tappable.RegisterClickActionHandler([this] {
    if (onModelClick) {
      onModelClick();
    }
  });
  return made;
}

TappableObjectComponent* SpawnPointComponent::GetTappable() const {
  SceneObject* standing = model.Get();
  return standing != nullptr ? standing->Get<TappableObjectComponent>() : nullptr;
}

Task<> SpawnPointComponent::ShowImagePopup(PinDisplay display, PinData data) {
  DestinationPinController& controller = MapPinController(display.Pool);
  data.Position = PinPosition();
  if (WorldPinsManager* pins = display.Pins.Get()) {
    data.ParentTransform = pins->GetContentParent();
  }
  data.OnClickAction = [this] {
    if (onClick) {
      onClick();
    }
  };
  // The pin is filed only once Show has finished, because RegisterMapPin takes the key from the
  // pin's own onboarding target.
  co_await controller.Show(std::move(data));
  if (Locator != nullptr) {
    Locator->RegisterMapPin(controller);
  }
}

void SpawnPointComponent::HideImagePopup() {
  if (mapPinController) {
    mapPinController->Hide();
  }
}

// The pool counts on the first call only; later calls get the same controller whatever pool they
// pass.
DestinationPinController& SpawnPointComponent::MapPinController(Pooling::PoolManager* pool) {
  if (!mapPinController) {
    mapPinController = std::make_unique<DestinationPinController>(pool);
  }
  return *mapPinController;
}

bool SpawnPointComponent::IsSecondaryClickEventState() const {
  const APinState* state = mapPinController ? mapPinController->CurrentPinState() : nullptr;
  return state != nullptr && state->IsCollectState();
}

void SpawnPointComponent::RegisterClickActionHandler(std::function<void()> popupAction,
                                                     std::function<void()> tappableAction) {
  onClick = std::move(popupAction);
  onModelClick = std::move(tappableAction);
}

void SpawnPointComponent::UnregisterClickActionHandler() {
  onModelClick = nullptr;
}

void SpawnPointComponent::ReleaseModel() {
  // An empty key marks a point that holds no loaded model. A set key may outlast its object, which
  // is why the object is tested separately.
  if (modelKey.empty()) {
    return;
  }
  if (SceneObject* standing = model.Get()) {
    standing->Destroy();
  }
  model = nullptr;
  modelKey.clear();
}

glm::vec3 SpawnPointComponent::PinPosition() const {
  return Object().WorldPosition() + PopupOffset;
}

void SpawnPointComponent::Start() {
  if (!Camera) {
    Camera = Object().Get<VirtualCamera>();
  }
  if (Locator) {
    Locator->RegisterSpawnPoint(Object().Name(), *this);
    registeredWith = Locator->Watch();
  }
}

void SpawnPointComponent::OnDestroy() {
  // Locator is a plain pointer and cannot tell whether its object still exists, so the watch taken
  // in Start is asked before the call.
  if (Locator != nullptr && registeredWith.IsAlive()) {
    Locator->ReleaseSpawnPoint(Object().Name(), *this);
  }
}

std::string FullEntityId(std::string_view kind, Id id) {
  return fmt::format("{}_{}", kind, id);
}

void SpawnPointLocator::RegisterSpawnPoint(const std::string& key, SpawnPointComponent& spawnPoint) {
  const auto [found, added] = spawnPoints.try_emplace(key, spawnPoint);
  if (!added && found->second.Get() != &spawnPoint) {
    log.Error("This TargetLocation: " + key + " is already registered");
  }
}

bool SpawnPointLocator::DoesSpawnPointExist(std::string_view key) const {
  const auto found = spawnPoints.find(key);
  return found != spawnPoints.end() && found->second;
}

SpawnPointComponent& SpawnPointLocator::GetSpawnPoint(const std::string& key) {
  if (const auto found = spawnPoints.find(key); found != spawnPoints.end() && found->second) {
    return *found->second;
  }
  log.Error("This TargetLocation: " + key + " doesnt exist");
  // The new point gets no Locator, so it will not file itself in Start and is entered here by
  // hand; insert_or_assign also overwrites an entry whose point is gone.
  auto& stand = scene.CreateObject(key).AddBehaviour<SpawnPointComponent>();
  spawnPoints.insert_or_assign(key, stand);
  return stand;
}

void SpawnPointLocator::RegisterEntityWithSpawnPoint(std::string_view kind, Id id, SpawnPointComponent& spawnPoint) {
  entities.insert_or_assign(FullEntityId(kind, id), spawnPoint);
}

SpawnPointComponent* SpawnPointLocator::GetSpawnPointByEntity(std::string_view kind, Id id) const {
  const std::string entity = FullEntityId(kind, id);
  const auto found = entities.find(entity);
  // Bindings survive ReleaseSpawnPoint, so an entry can be found whose point no longer exists; it
  // counts as unbound.
  if (found == entities.end() || !found->second) {
    log.Error("Spawn point for entity " + entity + " doesnt exist");
    return nullptr;
  }
  return found->second.Get();
}

void SpawnPointLocator::ReleaseSpawnPoint(std::string_view spawnPointKey) {
  const auto found = spawnPoints.find(spawnPointKey);
  if (found == spawnPoints.end()) {
    return;
  }
  if (SpawnPointComponent* standing = found->second.Get()) {
    standing->ReleaseModel();
  }
  spawnPoints.erase(found);
}

void SpawnPointLocator::ReleaseSpawnPoint(std::string_view spawnPointKey, const SpawnPointComponent& spawnPoint) {
  const auto found = spawnPoints.find(spawnPointKey);
  // A second point that was refused a taken key also comes here when it is destroyed; the
  // comparison keeps it from freeing the first one's entry and model.
  if (found != spawnPoints.end() && found->second.Get() == &spawnPoint) {
    ReleaseSpawnPoint(spawnPointKey);
  }
}

void SpawnPointLocator::Clear() {
  for (auto& [key, spawnPoint] : spawnPoints) {
    if (SpawnPointComponent* standing = spawnPoint.Get()) {
      standing->ReleaseModel();
      standing->HideImagePopup();
    }
  }
  spawnPoints.clear();
  entities.clear();
  mapPins.clear();
}

namespace {

// Over the tutorial's overlay, and back among the other pins.
constexpr int RaisedPinOrder = 3;
constexpr int PinOrder = 1;

}  // namespace

void SpawnPointLocator::RegisterMapPin(DestinationPinController& pin) {
  const OnboardingTargetComponent* target = pin.GetOnboardingTarget();
  if (target == nullptr || target->OnboardingTarget().empty()) {
    return;
  }
  const std::string& key = target->OnboardingTarget();
  // A pin shown again on its own spawn point leaves the key it was filed under before.
  std::erase_if(mapPins, [&pin, &key](const auto& entry) {
    // Entries whose pin is gone are dropped as well, which frees their keys for try_emplace.
    return !entry.second || (entry.second.Get() == &pin && entry.first != key);
  });
  const auto [found, added] = mapPins.try_emplace(key, pin);
  if (!added && found->second.Get() != &pin) {
    log.Error("This MapPin OnboardingTargetComponent: " + key + " is already registered");
  }
}

DestinationPinController* SpawnPointLocator::GetMapPin(std::string_view onboardingKey) const {
  const auto found = mapPins.find(onboardingKey);
  return found != mapPins.end() ? found->second.Get() : nullptr;
}

void SpawnPointLocator::OnboardingDisableActions(const std::vector<std::string>& onboardingKeys) {
  for (const std::string& key : onboardingKeys) {
    if (DestinationPinController* pin = GetMapPin(key)) {
      pin->SetOrderInLayer(RaisedPinOrder);
    }
  }
}

// Sets the fixed order 1 rather than one remembered from before, so it does not depend on an
// earlier OnboardingDisableActions. A key with no pin is skipped.
void SpawnPointLocator::OnboardingEnableActions(const std::vector<std::string>& onboardingKeys) {
  for (const std::string& key : onboardingKeys) {
    if (DestinationPinController* pin = GetMapPin(key)) {
      pin->SetOrderInLayer(PinOrder);
    }
  }
}

void AttachOnboardingMark(SpawnPointComponent& spawnPoint, std::string key) {
  SceneObject& anchor = spawnPoint.Object();
  if (anchor.Get<OnboardingWaitForActionCompletedComponent>() != nullptr) {
    return;
  }
  auto& mark = anchor.AddBehaviour<OnboardingWaitForActionCompletedComponent>();
  // Switched off while the key is set, so that the mark already has its key when it is enabled.
  mark.SetEnabled(false);
  mark.SetOnboardingKey(std::move(key));
  mark.SetEnabled(true);
}

void PlaceSpawnPoints(const MapDescription& map, Scene& scene, IWorldStage& stage, SpawnPointLocator& locator) {
  for (const MapSpawn& spawn : map.Spawns) {
    SceneObject& anchor = scene.CreateObject(spawn.Name, stage.MakeNode());
    anchor.SetWorldPosition({spawn.At.X, 0, spawn.At.Z});
    // Turn is in degrees about the vertical axis, so 90 makes a quarter turn.
    anchor.SetWorldRotation(glm::angleAxis(glm::radians(spawn.Turn), glm::vec3(0, 1, 0)));
    auto& point = anchor.AddBehaviour<SpawnPointComponent>();
    // Has to be set before the point starts, since Start registers it only when a locator is
    // there.
    point.Locator = &locator;
    point.OwnModels = map.Models;
  }
}

IStageComponent* SpawnPointLocator::GetStageComponent(std::string_view key) {
  const auto found = stageComponents.find(key);
  return found != stageComponents.end() ? found->second : nullptr;
}

void SpawnPointLocator::RegisterStageComponent(const std::string& key, IStageComponent& component) {
  // The first component of a key keeps it, and a second is passed over without an error.
  stageComponents.try_emplace(key, &component);
}

void SpawnPointLocator::DeregisterStageComponent(const std::string& key) {
  stageComponents.erase(key);
}

}  // namespace Tavrin::Lumex

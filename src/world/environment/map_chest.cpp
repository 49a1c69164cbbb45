/*
 * Runs the map chest as a cycle around one optional date: starting the timer sets it, `Update`
 * uses it up and spawns at a random marker, and a claim that ends in collection or a declined
 * video despawns the chest and starts the timer again. Taps on the model and on the pin both lead
 * to `ClaimChest`, a coroutine that waits on the source for its answers. Markers must be set
 * before the date falls due, or that date passes without a chest.
 */
#include "world/environment/map_chest.h"

#include "base/scope_guard.h"
#include "engine/scene/scene.h"
#include "engine/world/collider.h"

namespace Tavrin::Lumex {

glm::vec3 ChestSpawnLocation::ChestPosition() const {
  return Object().WorldPosition();
}

void PlaceChestMarkers(const MapDescription& map, Scene& scene) {
  for (const MapPoint& marker : map.Chests) {
    SceneObject& place = scene.CreateObject("ChestSpawnLocation");
    // The marker gives only X and Z, so every chest place lies at height 0.
    place.SetWorldPosition({marker.X, 0, marker.Z});
    place.AddBehaviour<ChestSpawnLocation>();
  }
}

std::vector<glm::vec3> FindChestMarkers(const Scene& scene) {
  std::vector<glm::vec3> markers;
  for (const ChestSpawnLocation* marker : scene.FindAll<ChestSpawnLocation>()) {
    markers.push_back(marker->ChestPosition());
  }
  return markers;
}

MapChest::MapChest(Services given) : services(std::move(given)) {
  if (services.Source == nullptr || services.Random == nullptr || services.Clock == nullptr ||
      services.Scene == nullptr) {
    throw std::invalid_argument("The map's chest needs its source, chance, clock and scene");
  }
}

MapChest::~MapChest() {
  // The placed object's click handler captures this chest, so the object must not outlive it.
  DespawnChest();
}

void MapChest::SetMarkers(std::vector<glm::vec3> markers) {
  chests = std::move(markers);
  if (chests.empty()) {
    log.Error("Could not find any chest spawn locations in the scene");
  }
}

void MapChest::ClearMarkers() {
  chests.clear();
  chestSpawnDate.reset();
}

void MapChest::StartChestSpawnTimer() {
  // Without a wait the date stays as it was. With a wait of 5 minutes at 12:00 it becomes 12:05,
  // and a pass at exactly 12:05 already counts as due.
  if (const std::optional<TimeSpan> wait = services.Source->SpawnWait()) {
    chestSpawnDate = services.Clock->UtcNow() + *wait;
  }
}

void MapChest::StartOnMapLoaded(bool onboardingInProgress, Event<>& onboardingEnd) {
  // Drops the subscription of an earlier load, so that an old tutorial's end cannot start the
  // timer for this map.
  onboardingEnded.Reset();
  waitingForOnboarding = onboardingInProgress;
  if (!onboardingInProgress) {
    DespawnChest();
    StartChestSpawnTimer();
    return;
  }
  onboardingEnded = onboardingEnd.Subscribe([this] {
    // Only the first end counts: a later tutorial ending must not push back the date of a chest already due.
    if (waitingForOnboarding) {
      waitingForOnboarding = false;
      StartChestSpawnTimer();
    }
  });
}

void MapChest::Update() {
  if (!chestSpawnDate || services.Clock->UtcNow() < *chestSpawnDate) {
    return;
  }
  // The date is used up before the checks below, so a due date that finds no markers or a chest
  // still standing is not tried again; the next chest needs a new timer.
  chestSpawnDate.reset();
  if (chests.empty() || IsStanding()) {
    return;
  }
  Spawn();
}

void MapChest::Spawn() {
  // `Update` has ruled out an empty list, so there is at least one marker to draw from.
  const glm::vec3 at =
      chests[static_cast<std::size_t>(services.Random->Next(static_cast<std::int32_t>(chests.size())))];
  SceneObject& placed = services.Models != nullptr ? services.Models->Spawn(ModelKey, *services.Scene)
                                                   : services.Scene->CreateObject(std::string(ModelKey));
  placed.SetWorldPosition(at);
  auto& box = placed.AddBehaviour<Collider>();
  box.Size = glm::vec3(8);
  box.Centre = {0, 4, 0};
  placed.AddBehaviour<Button3DComponent>().RegisterClickActionHandler([this] { Detach(ClaimChest()); });
  chest = placed;

  // Without a pin pool the chest still stands and can be claimed by a tap on its model.
  if (services.Pins.Pool == nullptr) {
    return;
  }
  chestPin = std::make_unique<DestinationPinController>(services.Pins.Pool);
  PinData data{.AssetKey = std::string(PinAssetKey),
               .Position = {at.x, PinHeight, at.z},
               .OnClickAction = [this] { Detach(ClaimChest()); },
               .Key = std::string(PinKey),
               .ImageKey = "Icon_Chest_Map"};
  if (WorldPinsManager* pins = services.Pins.Pins.Get()) {
    data.ParentTransform = pins->GetContentParent();
  }
  chestPin->SetMapPinState(std::make_unique<DefaultPinState>());
  Detach(chestPin->Show(std::move(data)));
}

Task<> MapChest::ClaimChest() {
  if (claiming || !IsStanding()) {
    co_return;
  }
  // Held across every wait below and released on each way out, so a refused or unshown claim can
  // be tried again.
  const ScopedFlag busy(claiming);
  if (services.Source->WantsVideo()) {
    const ChestVideoAnswer answer = co_await services.Source->OfferVideo();
    if (answer == ChestVideoAnswer::NotShown) {
      // The slot is kept for a video that can play: the chest stays for another tap.
      co_return;
    }
    if (answer == ChestVideoAnswer::Declined) {
      // Declining gives the chest up, but only once the source confirms; on an error the chest and
      // its pin stay.
      const Result cancelled = co_await services.Source->Cancel();
      if (cancelled.HasError()) {
        Refuse(cancelled.Error);
        co_return;
      }
      DespawnChest();
      StartChestSpawnTimer();
      co_return;
    }
  }
  const ChestCollectResult collected = co_await services.Source->Collect();
  if (collected.HasError()) {
    Refuse(collected.Error);
    co_return;
  }
  // Both positions are read before `DespawnChest` clears the chest and its pin; whichever is
  // already gone by now falls back to zero.
  const glm::vec3 at = chest ? chest->WorldPosition() : glm::vec3(0);
  const PinView* pin = chestPin ? chestPin->View() : nullptr;
  const glm::vec2 from = pin != nullptr ? glm::vec2(pin->Object().WorldPosition()) : glm::vec2(0);
  DespawnChest();
  StartChestSpawnTimer();
  Collected.Raise(at);
  if (eventBuilder != nullptr) {
    eventBuilder->FireEvent(MapChestCollectedEvent{.Granted = collected.Reward, .StartingPosition = from});
  }
}

void MapChest::Refuse(const std::string& error) {
  Refused.Raise(error);
  if (eventBuilder != nullptr) {
    eventBuilder->FireEvent(MapChestRefusedEvent{.Error = error});
  }
}

void MapChest::DespawnChest() {
  if (SceneObject* standing = chest.Get()) {
    standing->Destroy();
  }
  // Cleared at once, so `IsStanding` is false from here on; calling this with no chest standing is
  // harmless.
  chest = nullptr;
  chestPin.reset();
}

void MapChest::SetPinVisibility(bool visible) {
  if (chestPin) {
    chestPin->SetPinVisibility(visible);
  }
}

}  // namespace Tavrin::Lumex

/*
 * Holds a map's environment subsystems by destination type and passes loading, events, visibility
 * and timed updates on to them. Alongside them it looks after the locked pins of building sites
 * and an optional chest, which follow the same showing, hiding and unloading. Subsystems have to
 * be added before LoadEnvironment, which fills the ones present at that time. UnloadEnvironment
 * empties them but keeps them registered, so another map can be loaded into the same set.
 */
#include "world/environment/environment_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void EnvironmentComponent::AddSubSystem(const std::string& destinationType,
                                        std::unique_ptr<IEnvironmentSubSystem> subsystem) {
  // A second subsystem for the same type replaces the first, which is destroyed here without
  // Unload being called on it.
  environmentSubSystems.insert_or_assign(destinationType, std::move(subsystem));
}

IEnvironmentSubSystem& EnvironmentComponent::SubSystem(std::string_view destinationType) {
  const std::string key(destinationType);
  if (!environmentSubSystems.contains(key)) {
    throw std::out_of_range(fmt::format("No environment subsystem for destination type {}", destinationType));
  }
  return *environmentSubSystems.at(key);
}

void EnvironmentComponent::LoadEnvironment(Id mapId) {
  // Set before the loading starts, so that if a subsystem throws halfway, UnloadEnvironment still
  // clears what was already placed.
  loaded = true;
  for (auto& [type, subsystem] : environmentSubSystems) {
    subsystem->LoadAll(mapId);
  }
  // The chest is set down at one of the markers of the scene the environment stands in.
  if (chest != nullptr) {
    chest->SetMarkers(FindChestMarkers(Object().OwnerScene()));
  }
}

void EnvironmentComponent::UnloadEnvironment() {
  if (!loaded) {
    return;
  }
  // The subsystems unload first, while the spawn points and validator they share still have their
  // entries.
  for (auto& [type, subsystem] : environmentSubSystems) {
    subsystem->Unload();
  }
  spawnPoints.Clear();
  validator.Clear();
  // The building sites' locked pins belong to the map that goes, wherever they stand.
  for (const Ref<SceneObject>& pin : lockedPinsList) {
    // A pin may already have been destroyed elsewhere, which leaves an empty reference to skip.
    if (pin) {
      pin->Destroy();
    }
  }
  lockedPinsList.clear();
  if (chest != nullptr) {
    chest->ClearMarkers();
  }
  loaded = false;
}

void EnvironmentComponent::RegisterEvents(EventBuilder& events, bool enableTapEnvironment) {
  if (MapInteractionComponent* interaction = mapInteraction.Get()) {
    interaction->RegisterEvents(events, enableTapEnvironment);
  }
  for (auto& [type, subsystem] : environmentSubSystems) {
    subsystem->RegisterEvents(events, enableTapEnvironment);
  }
  if (chest != nullptr) {
    chest->RegisterEvents(events);
  }
}

void EnvironmentComponent::EnableMapInteraction() {
  if (MapInteractionComponent* interaction = mapInteraction.Get()) {
    interaction->EnableInteraction();
  }
}

void EnvironmentComponent::MapInteractionSetup() {
  if (auto* interaction = mapInteraction.Get()) {
    interaction->Setup();
  }
}

void EnvironmentComponent::DisableMapInteraction() {
  if (MapInteractionComponent* interaction = mapInteraction.Get()) {
    interaction->DisableInteraction();
  }
}

void EnvironmentComponent::HideEnvironmentSubsystem() {
  SetShown(false);
}

void EnvironmentComponent::ShowEnvironmentSubsystem() {
  SetShown(true);
}

void EnvironmentComponent::SetShown(bool visible) {
  for (auto& [type, subsystem] : environmentSubSystems) {
    if (visible) {
      subsystem->Show();
    } else {
      subsystem->Hide();
    }
  }
  for (const Ref<SceneObject>& pin : lockedPinsList) {
    if (pin) {
      pin->SetActive(visible);
    }
  }
  if (chest != nullptr) {
    chest->SetPinVisibility(visible);
  }
  // Remembered for pins registered later; unloading a map does not reset it.
  shown = visible;
}

void EnvironmentComponent::RegisterLockedPin(SceneObject& lockedPin) {
  lockedPinsList.emplace_back(lockedPin);
  // A pin that arrives while the environment is hidden must start hidden too, since SetShown has
  // already passed over the list.
  if (!shown) {
    lockedPin.SetActive(false);
  }
}

void EnvironmentComponent::UnregisterLockedPin(SceneObject& lockedPin) {
  // Pins are matched by address, and one that was never registered changes nothing.
  std::erase_if(lockedPinsList, [&](const Ref<SceneObject>& pin) { return pin.Get() == &lockedPin; });
}

void EnvironmentComponent::AddDestination(std::string_view destinationType, Id destinationId) {
  SubSystem(destinationType).Load(destinationId);
}

void EnvironmentComponent::RemoveDestination(std::string_view destinationType, Id destinationId) {
  SubSystem(destinationType).Remove(destinationId);
}

void EnvironmentComponent::UpdateSubSystems() {
  for (auto& [type, subsystem] : environmentSubSystems) {
    // Each subsystem has its own guard, so one that throws is logged and the rest still update; it
    // is tried again on the next pass.
    try {
      subsystem->Update();
    } catch (...) {
      Log::Error(std::current_exception(), fmt::format("The {} environment failed to update", type));
    }
  }
  if (chest != nullptr) {
    try {
      chest->Update();
    } catch (...) {
      Log::Error(std::current_exception(), "The map's chest failed to update");
    }
  }
}

void EnvironmentComponent::Update() {
  // Frame times add up until an interval is reached, and the remainder carries over. If the
  // interval were 1 second, 0.7 saved plus a frame of 2.6 would make 3.3: one pass, with 0.3 kept.
  sinceLastPass += Object().Loop().Time().DeltaTime;
  if (sinceLastPass < UpdateInterval) {
    return;
  }
  // A long frame makes one pass, not several.
  sinceLastPass = std::fmod(sinceLastPass, UpdateInterval);
  UpdateSubSystems();
}

}  // namespace Tavrin::Lumex

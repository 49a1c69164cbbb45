/*
 * Takes covers off unlocked mini-zones and keeps a site's locked pin in step with its stage. An
 * unlock enters at the zone manager, which finds the zone by name and passes it on to the cover
 * kept under the mini-zone's name. The pin's path is asynchronous: RunVFX starts the coroutines
 * that fetch the pin or wait to remove it, and each checks the recorded stage again when it
 * resumes, since the stage may have changed meanwhile.
 */
#include "world/environment/zones.h"

#include <algorithm>
#include <cctype>

#include "engine/scene/scene_object.h"
#include "widgets/controls/ui_button.h"
#include "world/environment/environment_manager.h"
#include "world/pins/pin_view.h"

namespace Tavrin::Lumex {
namespace {

bool IsBlank(std::string_view text) {
  return std::ranges::all_of(text, [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

void MiniZoneStageComponent::UnlockMiniZone() {
  if (Container) {
    Container->SetActive(false);
  }
}

void ZoneComponent::OnEnable() {
  if (IsBlank(zoneTarget)) {
    return;
  }
  for (const Ref<MiniZoneStageComponent>& miniZone : MiniZoneComponents) {
    if (!miniZone) {
      continue;
    }
    if (isMiniZoneUnlocked && isMiniZoneUnlocked(zoneTarget, miniZone->MiniZoneTarget)) {
      miniZone->UnlockMiniZone();
    } else {
      // The first cover of a name is kept and a later one of the same name is not. Without an
      // unlock check every cover counts as locked.
      miniZones.try_emplace(miniZone->MiniZoneTarget, miniZone);
    }
  }
  manager.RegisterZoneTargetComponent(*this);
}

void ZoneComponent::SetZoneTarget(const std::string& value) {
  if (IsBlank(value)) {
    return;
  }
  if (!zoneTarget.empty()) {
    // Unregistering looks the zone up by its current name, so it has to come before the name
    // changes.
    manager.UnRegisterZoneTargetComponent(*this);
  }
  zoneTarget = value;
  manager.RegisterZoneTargetComponent(*this);
}

void ZoneComponent::ClearZoneTarget() {
  if (!zoneTarget.empty()) {
    manager.UnRegisterZoneTargetComponent(*this);
  }
  miniZones.clear();
  zoneTarget.clear();
}

void ZoneComponent::UnlockMiniZone(const std::string& miniZone) {
  const auto found = miniZones.find(miniZone);
  if (found != miniZones.end() && found->second) {
    found->second->UnlockMiniZone();
  }
}

void ZoneComponent::SetTrigger(ZoneState state) {
  // Indexed by the value of ZoneState, so the order here must match the enum's.
  static constexpr std::string_view Triggers[] = {"Default", "Hide", "Hidden"};
  if (AnimatorTrigger) {
    AnimatorTrigger(Triggers[static_cast<int>(state)]);
  }
}

void ZoneManager::RegisterZoneTargetComponent(ZoneComponent& zone) {
  const auto found = zoneComponents.find(zone.ZoneTarget());
  // A name whose component is gone may be taken over; one still held by a component may not.
  if (found != zoneComponents.end() && found->second) {
    return;
  }
  zoneComponents.insert_or_assign(zone.ZoneTarget(), Ref<ZoneComponent>(zone));
}

void ZoneManager::UnRegisterZoneTargetComponent(const ZoneComponent& zone) {
  const auto found = zoneComponents.find(zone.ZoneTarget());
  // A component that came second to a name never held the entry, so it must not erase the first
  // one's.
  if (found != zoneComponents.end() && found->second.Get() == &zone) {
    zoneComponents.erase(found);
  }
}

ZoneComponent* ZoneManager::Find(std::string_view zone) const {
  const auto found = zoneComponents.find(zone);
  return found != zoneComponents.end() ? found->second.Get() : nullptr;
}

void ZoneManager::UnlockMiniZone(const std::string& zone, const std::string& miniZone) {
  if (ZoneComponent* component = Find(zone)) {
    component->UnlockMiniZone(miniZone);
  }
}

void PinStageComponent::RunVFX(bool /*showParticle*/) {
  // With the default stages 0 and 1, stage 0 shows the pin and stage 1 removes it. The spawning
  // flag keeps a repeated call from fetching a second pin while the first is on its way.
  if (ActiveStage() >= EnabledStage && !lockedPin && !spawning && ActiveStage() < DisabledStage) {
    Detach(ShowPin());
  }
  if (ActiveStage() < DisabledStage) {
    return;
  }
  if (StaysWhile && StaysWhile()) {
    // The lingering flag allows one waiting coroutine at a time, however often the stage is run.
    if (lockedPin && !lingering) {
      // The ground is opening: its lock no longer says what opens it, and takes no tap while it goes.
      if (UIButton* button = lockedPin->Button()) {
        button->SetState(UIButtonState::Disabled);
      }
      Detach(RemoveWhenLetGo());
    }
    return;
  }
  RemovePin();
}

Task<> PinStageComponent::RemoveWhenLetGo() {
  lingering = true;
  while (StaysWhile && StaysWhile()) {
    co_await Loop().NextFrame();
  }
  lingering = false;
  if (ActiveStage() >= DisabledStage) {
    RemovePin();
  } else if (PinView* pin = lockedPin.Get()) {
    // The site went back below the stage meanwhile: the lock says again what opens the ground.
    Refuse(*pin);
  }
}

Task<> PinStageComponent::ShowPin() {
  Pooling::PoolManager* pool = display.Pool;
  if (pool == nullptr) {
    co_return;
  }
  spawning = true;
  SceneObject* parent = display.Pins ? &display.Pins->GetContentParent() : nullptr;
  PinView* pin = co_await pool->SpawnUnderParentAsync<PinView>(std::string(LockedPinAssetKey), parent);
  spawning = false;
  pin->SetOriginalPosition(Object().WorldPosition());
  if (UIButton* button = pin->Button()) {
    button->AddEventTrigger(nullptr);
  }
  Refuse(*pin);
  // Recorded before the stage is checked below, because RemovePin finds the pin to give back
  // through this field.
  lockedPin = *pin;
  environment.RegisterLockedPin(pin->Object());
  // The site moved on while the pin was on its way.
  if (ActiveStage() >= DisabledStage) {
    RunVFX(false);
  }
}

void PinStageComponent::Refuse(PinView& pin) const {
  // A tap does nothing but say, in a toast, what opens the ground. A pin back from the pool may have been taking no
  // taps while its last ground opened.
  if (UIButton* button = pin.Button()) {
    button->SetState(UIButtonState::Default);
    button->Refuse(Reason ? Reason() : std::string());
  }
}

void PinStageComponent::RemovePin() {
  PinView* pin = lockedPin.Get();
  // Cleared first, so that a second call finds no pin and returns it to the pool only once.
  lockedPin = nullptr;
  if (pin == nullptr) {
    return;
  }
  environment.UnregisterLockedPin(pin->Object());
  if (display.Pool != nullptr) {
    display.Pool->Despawn(*pin);
  }
}

}  // namespace Tavrin::Lumex

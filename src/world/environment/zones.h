// The scene side of a map's zones: covers over the mini-zones the player has not unlocked, taken away as each is
// unlocked, and the markers that follow the stages of a building site, such as a locked pin shown between two stages.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "world/environment/spawn_points.h"
#include "world/environment/stage_components.h"

namespace Tavrin::Lumex {

class EnvironmentComponent;

// The cover over one mini-zone while it is locked.
class MiniZoneStageComponent : public AStageComponent {
 public:
  std::string MiniZoneTarget;
  Ref<SceneObject> Container;

  void UnlockMiniZone();
  void Initialize(int stage) override { SetStage(stage); }
  void RunVFX(bool /*showParticle*/) override {}
};

enum class ZoneState { Default = 0, Hide = 1, Hidden = 2 };

class ZoneManager;

// A zone of the map and the covers of its mini-zones. When it starts it takes away the covers of the mini-zones
// unlocked already and keeps the others until the zone manager hands their unlocking on.
class ZoneComponent : public Behaviour {
 public:
  ZoneComponent(ZoneManager& manager, std::function<bool(std::string_view zone, std::string_view miniZone)> isUnlocked)
      : manager(manager), isMiniZoneUnlocked(std::move(isUnlocked)) {}

  std::vector<Ref<MiniZoneStageComponent>> MiniZoneComponents;
  // Raised with the animator's trigger: "Default", "Hide" or "Hidden".
  std::function<void(std::string_view)> AnimatorTrigger;

  const std::string& ZoneTarget() const { return zoneTarget; }
  // An empty or blank name is ignored; another moves the zone's registration to it.
  void SetZoneTarget(const std::string& value);
  void ClearZoneTarget();
  void UnlockMiniZone(const std::string& miniZone);
  void SetTrigger(ZoneState state);
  // The mini-zones still locked, by name.
  const std::map<std::string, Ref<MiniZoneStageComponent>, std::less<>>& MiniZones() const { return miniZones; }

 protected:
  void OnEnable() override;
  void OnDisable() override { ClearZoneTarget(); }

 private:
  ZoneManager& manager;
  std::function<bool(std::string_view, std::string_view)> isMiniZoneUnlocked;
  std::string zoneTarget;
  std::map<std::string, Ref<MiniZoneStageComponent>, std::less<>> miniZones;
};

// Finds the zone component of a zone by name, so that a mini-zone unlocked during play reaches the scene.
class ZoneManager {
 public:
  // The first component of a name keeps it.
  void RegisterZoneTargetComponent(ZoneComponent& zone);
  void UnRegisterZoneTargetComponent(const ZoneComponent& zone);
  void UnlockMiniZone(const std::string& zone, const std::string& miniZone);
  ZoneComponent* Find(std::string_view zone) const;

 private:
  std::map<std::string, Ref<ZoneComponent>, std::less<>> zoneComponents;
};

// Shows a locked pin over its place from one stage of its building site until a later one. The pin is the pooled
// "Locked_Pin" on the world pins' layer; the environment hides it while the destinations' pins are hidden.
class PinStageComponent : public AStageComponent {
 public:
  static constexpr std::string_view LockedPinAssetKey = "Locked_Pin";

  PinStageComponent(EnvironmentComponent& environment, PinDisplay display)
      : environment(environment), display(std::move(display)) {}

  int EnabledStage = 0;
  int DisabledStage = 1;
  // What a tap on the lock says: what opens the ground it stands on. Asked when the pin shows.
  std::function<std::string()> Reason;
  // While this answers true, a pin whose disabled stage was reached stays: the lock amid clouds goes once they parted.
  std::function<bool()> StaysWhile;

  void Initialize(int stage) override {
    SetStage(stage);
    RunVFX(false);
  }
  // Shows or removes the pin as the recorded stage asks; a pin still on its way is placed or returned when it comes.
  void RunVFX(bool showParticle) override;
  PinView* LockedPin() const { return lockedPin.Get(); }

 protected:
  void OnDestroy() override { RemovePin(); }

 private:
  Task<> ShowPin();
  // Removes the pin once StaysWhile lets it go, unless the site went back below the disabled stage meanwhile.
  Task<> RemoveWhenLetGo();
  void Refuse(PinView& pin) const;
  void RemovePin();

  EnvironmentComponent& environment;
  PinDisplay display;
  Ref<PinView> lockedPin;
  bool spawning = false;
  bool lingering = false;
};

}  // namespace Tavrin::Lumex

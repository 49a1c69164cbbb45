// The 3D environment of the active map: every kind of destination placed through its subsystem, kept fresh by a pass
// every 100 ms, hidden and shown while other screens are open, destinations added and removed during play, and all
// of it taken down before another map is loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/types/ordered_map.h"
#include "base/types/ref.h"
#include "engine/scene/behaviour.h"
#include "widgets/destination/destination_screen.h"
#include "world/environment/environment_subsystem.h"
#include "world/environment/map_chest.h"
#include "world/interaction/map_interaction.h"

namespace Tavrin::Lumex {

class EnvironmentComponent : public Behaviour, public IEnvironmentComponent {
 public:
  // Seconds of game time between two passes over the subsystems.
  static constexpr float UpdateInterval = 0.1f;

  EnvironmentComponent(SpawnPointLocator& spawnPoints, DestinationDependencyValidator& validator)
      : spawnPoints(spawnPoints), validator(validator) {}

  // Kinds are passed over in the order they are added.
  void AddSubSystem(const std::string& destinationType, std::unique_ptr<IEnvironmentSubSystem> subsystem);
  IEnvironmentSubSystem& SubSystem(std::string_view destinationType);
  SpawnPointLocator& SpawnPoints() const { return spawnPoints; }

  // Places every kind's destinations of the map, and hands the chest the markers of the scene.
  void LoadEnvironment(Id mapId);
  void UnloadEnvironment();
  bool IsLoaded() const { return loaded; }

  // The map's drag, zoom and taps, which the environment hands the screens' buses and switches on and off.
  void SetMapInteraction(MapInteractionComponent& interaction) { mapInteraction = interaction; }
  MapInteractionComponent* MapInteraction() const { return mapInteraction.Get(); }
  // The bus goes to the map's interaction first, then to every kind.
  void RegisterEvents(EventBuilder& events, bool enableTapEnvironment) override;
  void EnableMapInteraction() override;
  void DisableMapInteraction() override;
  // Runs the map interaction's set-up again, which puts it back in the action register.
  void MapInteractionSetup();

  // The map's chest, placed by the passes when its time has come and hidden with the pins.
  void SetChest(MapChest& mapChest) { chest = &mapChest; }
  MapChest* Chest() const { return chest; }
  void HideEnvironmentSubsystem() override;
  void ShowEnvironmentSubsystem() override;
  bool AreEnvironmentSubsystemsShown() const { return shown; }

  // The locked pins of building sites, hidden and shown with the destinations' pins.
  void RegisterLockedPin(SceneObject& lockedPin);
  void UnregisterLockedPin(SceneObject& lockedPin);
  std::size_t LockedPinCount() const { return lockedPinsList.size(); }

  void AddDestination(std::string_view destinationType, Id destinationId);
  // The destination's pin goes with it; its model stays.
  void RemoveDestination(std::string_view destinationType, Id destinationId);

  // One pass over the subsystems. A subsystem that fails is reported and the others go on, as do later passes.
  void UpdateSubSystems();

 protected:
  void Update() override;

 private:
  // Hides or shows every subsystem's pins, the locked pins and the chest's.
  void SetShown(bool visible);

  SpawnPointLocator& spawnPoints;
  DestinationDependencyValidator& validator;
  OrderedMap<std::string, std::unique_ptr<IEnvironmentSubSystem>> environmentSubSystems;
  std::vector<Ref<SceneObject>> lockedPinsList;
  Ref<MapInteractionComponent> mapInteraction;
  MapChest* chest = nullptr;
  bool shown = true;
  bool loaded = false;
  float sinceLastPass = 0;
};

}  // namespace Tavrin::Lumex

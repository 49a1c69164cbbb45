// How the game gets the mine screen: its registration with the navigation, the behaviours of its prefabs, and what the
// destination screens ask of the 3D map when there is one.
#pragma once

#include <functional>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/mine/mine_state.h"
#include "world/camera/camera_manager.h"
#include "world/environment/spawn_points.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

// Registers "MineState", which opens with a MineScreenOpenEvent or the deep link "MineState=<mine definition id>".
// What the services leave unset each new screen takes from the common locator.
void RegisterMineScreen(ViewVortexManager& navigation, MineScreenServices services = {});

void AddMineScreenBehaviours(BehaviourTypes& types);

// The map under the destination screens: its trains, its camera and its spawn points, any of them absent.
class MapDestinationWorld final : public IDestinationWorld {
 public:
  MapDestinationWorld(TrainManager* trains, CameraManager* camera, SpawnPointLocator* spawnPoints,
                      const DefinitionSet& definitions, std::function<glm::vec2()> canvasSize = {})
      : trains(trains),
        camera(camera),
        spawnPoints(spawnPoints),
        definitions(definitions),
        canvasSize(std::move(canvasSize)) {}

  void SendTrain(const Train& train, std::string_view destinationType, Id destinationDefinitionId) override;
  void FinishTripAtOnce(const Train& train) override;
  void FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) override;
  void ReleaseFocus() override;

 private:
  TrainManager* trains;
  CameraManager* camera;
  SpawnPointLocator* spawnPoints;
  const DefinitionSet& definitions;
  std::function<glm::vec2()> canvasSize;
};

// The camera of a spawn point, made switched off the first time it is asked for.
VirtualCamera& DestinationCamera(SpawnPointComponent& spawnPoint);

}  // namespace Tavrin::Lumex

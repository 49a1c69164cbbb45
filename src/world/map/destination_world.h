// The map under the destination screens: a sent train runs out on its rails, a trip finished early brings its train
// home, and a destination's own camera films it while its screen is open.
#pragma once

#include <functional>

#include "engine/camera/virtual_camera.h"
#include "model/common/definition_set.h"
#include "widgets/destination/destination_services.h"
#include "world/camera/camera_manager.h"
#include "world/environment/spawn_points.h"
#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

// The map's trains, its camera and its spawn points, any of them absent.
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
  void UpdateWagons(const Train& train) override;
  void FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) override;
  void ReleaseFocus() override;
  void CircleAround(const SpawnInfo& spawn, float degrees) override;

 private:
  void Aim(const SpawnInfo& spawn, const ScreenMargins& covered, float turn);

  TrainManager* trains;
  CameraManager* camera;
  SpawnPointLocator* spawnPoints;
  const DefinitionSet& definitions;
  std::function<glm::vec2()> canvasSize;
};

// The camera of a spawn point, made switched off the first time it is asked for.
VirtualCamera& DestinationCamera(SpawnPointComponent& spawnPoint);

}  // namespace Tavrin::Lumex

#include "world/map/destination_world.h"

#include <cmath>

#include "engine/scene/scene_object.h"
#include "world/camera/destination_framing.h"

namespace Tavrin::Lumex {

namespace {

// How high above its spawn point the middle of a destination's buildings stands.
constexpr float DestinationFramingHeight = 5;

}  // namespace

void MapDestinationWorld::SendTrain(const Train& train, std::string_view destinationType, Id destinationDefinitionId) {
  if (trains) {
    trains->SendTrainToDestination(train, std::string(destinationType), destinationDefinitionId);
  }
}

void MapDestinationWorld::UpdateWagons(const Train& train) {
  // A train that stands on no rail (one a chest has just given, still in the depot) takes its wagons when it is
  // placed.
  if (trains && trains->GetBinding(train.Id) != nullptr) {
    trains->UpdateTrainWagonCount(train);
  }
}

void MapDestinationWorld::FinishTripAtOnce(const Train& train) {
  if (trains) {
    trains->TeleportTrainV2(train);
  }
}

void MapDestinationWorld::FocusOn(const SpawnInfo& spawn, const ScreenMargins& covered) {
  Aim(spawn, covered, 0);
}

void MapDestinationWorld::CircleAround(const SpawnInfo& spawn, float degrees) {
  Aim(spawn, {}, degrees);
}

void MapDestinationWorld::Aim(const SpawnInfo& spawn, const ScreenMargins& covered, float turn) {
  const auto* definition = definitions.Find(spawn.SpawnDefinitionSelection);
  if (!camera || !spawnPoints || !definition || !spawnPoints->DoesSpawnPointExist(definition->Name)) {
    return;
  }
  SpawnPointComponent& point = spawnPoints->GetSpawnPoint(definition->Name);
  // The map camera's bearing stays, so that the player sees the destination from the side the map showed it.
  DestinationFraming framing{.Covered = covered, .Yaw = turn};
  if (VirtualCameraRegisterer* scene = camera->CurrentVirtualCamera()) {
    const glm::vec3 forward = scene->Camera->Object().WorldRotation() * glm::vec3(0, 0, 1);
    framing.Yaw += glm::degrees(std::atan2(forward.x, forward.z));
    framing.FieldOfView = scene->Camera->FieldOfView;
  }
  const glm::vec2 canvas = canvasSize ? canvasSize() : glm::vec2(1920, 1080);
  VirtualCamera& own = DestinationCamera(point);
  // The middle of the yard, a little above the ground, is what stands in the middle of the open part.
  const glm::vec3 middle = point.Object().WorldPosition() + glm::vec3(0, DestinationFramingHeight, 0);
  AimDestinationCamera(own, point.Object(), middle, canvas, framing);
  camera->SetCameraTarget(&own);
}

void MapDestinationWorld::ReleaseFocus() {
  if (camera) {
    camera->ResetCameraTarget();
  }
}

VirtualCamera& DestinationCamera(SpawnPointComponent& spawnPoint) {
  if (VirtualCamera* own = spawnPoint.Camera.Get()) {
    return *own;
  }
  SceneObject& object = spawnPoint.Object().CreateChild("DestinationCamera");
  object.SetActive(false);
  auto& made = object.AddBehaviour<VirtualCamera>();
  spawnPoint.Camera = made;
  return made;
}

}  // namespace Tavrin::Lumex

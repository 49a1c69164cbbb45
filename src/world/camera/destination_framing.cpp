#include "world/camera/destination_framing.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

CameraView FrameDestination(glm::vec3 point, glm::vec2 canvasSize, const DestinationFraming& framing) {
  CameraView view;
  view.FieldOfView = framing.FieldOfView;
  view.Placement.Rotation = glm::quat(glm::vec3(glm::radians(framing.Pitch), glm::radians(framing.Yaw), 0));
  const glm::vec2 canvas = glm::max(canvasSize, glm::vec2(1));
  const ScreenMargins& covered = framing.Covered;
  // Screen points run from the bottom left, y up.
  const glm::vec2 openLow{std::clamp(covered.Left, 0.0f, canvas.x - 1), std::clamp(covered.Bottom, 0.0f, canvas.y - 1)};
  const glm::vec2 openHigh = glm::max(glm::vec2(canvas.x - covered.Right, canvas.y - covered.Top), openLow + 1.0f);
  const glm::vec2 open = openHigh - openLow;
  const glm::vec2 middle = (openLow + openHigh) * 0.5f;

  // The yard's width takes `Fill` of the open part's tighter side, seen from this far.
  const float halfHeight = std::tan(glm::radians(framing.FieldOfView) / 2);
  const float halfWidth = halfHeight * canvas.x / canvas.y;
  const float shareOfHeight = framing.Fill * open.y / canvas.y;
  const float shareOfWidth = framing.Fill * open.x / canvas.x;
  const float distance =
      (framing.Size / 2) / std::max(std::min(halfHeight * shareOfHeight, halfWidth * shareOfWidth), 1e-4f);

  // Stand back from the point along the ray that passes through the middle of the open part.
  const Ray ray = ScreenPointToRay(view, canvas, middle);
  view.Placement.Position = point - ray.Direction * distance;
  return view;
}

void AimDestinationCamera(VirtualCamera& camera, SceneObject& target, glm::vec3 point, glm::vec2 canvasSize,
                          const DestinationFraming& framing) {
  const CameraView view = FrameDestination(point, canvasSize, framing);
  camera.FieldOfView = view.FieldOfView;
  camera.Object().SetWorldRotation(view.Placement.Rotation);
  camera.Follow = target;
  camera.FollowOffset = glm::inverse(view.Placement.Rotation) * (view.Placement.Position - target.WorldPosition());
}

}  // namespace Tavrin::Lumex

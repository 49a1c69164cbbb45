#pragma once

#include <optional>

#include "engine/world/pose.h"
#include "engine/world/ray.h"

namespace Tavrin {

// What a camera sees from: its placement, looking along its own +z with +y up, and its lens.
struct CameraView {
  Pose Placement;
  // The vertical angle of view in degrees.
  float FieldOfView = 40;
  float Near = 0.5f;
  float Far = 4000;

  bool operator==(const CameraView&) const = default;
};

// What an interface covers at each edge of the screen, in the units of the screen it is given with.
struct ScreenMargins {
  float Left = 0;
  float Right = 0;
  float Top = 0;
  float Bottom = 0;
};

// Screen points are pixels from the bottom left of the view, y up.
glm::mat4 ViewMatrix(const CameraView& view);
glm::mat4 ProjectionMatrix(const CameraView& view, glm::vec2 screenSize);

// Where a world point shows on the screen; none when it lies behind the camera.
std::optional<glm::vec2> WorldToScreen(const CameraView& view, glm::vec2 screenSize, glm::vec3 point);

// The ray from the camera through a screen point, for picking what was tapped.
Ray ScreenPointToRay(const CameraView& view, glm::vec2 screenSize, glm::vec2 screenPoint);

// A blend between two views; `share` runs from 0 (all `from`) to 1 (all `to`).
CameraView Mix(const CameraView& from, const CameraView& to, float share);

}  // namespace Tavrin

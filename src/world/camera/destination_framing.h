// How a destination's own camera films it while the destination's screen is open: from a slant, near enough for the
// building to fill most of the part of the screen that the screen's card and tray leave open, and centred there.
#pragma once

#include <glm/glm.hpp>

#include "engine/camera/projection.h"
#include "engine/camera/virtual_camera.h"

namespace Tavrin::Lumex {

struct DestinationFraming {
  // What the screen's interface covers, in canvas units; the destination stands in the rest.
  ScreenMargins Covered;
  // How steeply the camera looks down, in degrees.
  float Pitch = 48;
  // The camera's turn about the upright axis, in degrees: the map camera's, so that the map keeps its bearings.
  float Yaw = 0;
  float FieldOfView = 40;
  // The width of what is to be seen, in world units: the destination's yard.
  float Size = 26;
  // How much of the open part's height or width, whichever is tighter, the yard takes.
  float Fill = 0.8f;
};

// The view from which `point` shows at the middle of the open part of a canvas of `canvasSize`, with the yard
// round it as large as the framing asks.
CameraView FrameDestination(glm::vec3 point, glm::vec2 canvasSize, const DestinationFraming& framing);

// Places a destination's camera so, following `target`, whose position is the framed point.
void AimDestinationCamera(VirtualCamera& camera, SceneObject& target, glm::vec3 point, glm::vec2 canvasSize,
                          const DestinationFraming& framing);

}  // namespace Tavrin::Lumex

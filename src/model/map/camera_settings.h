// The authored camera data of a map: where the camera starts and how fast it eases, held by each environment
// definition, and each zone's boundary rectangle with the insets per scene camera. Rectangles are in world x and z:
// a bound's X is x, its Y is z.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "framework/protocol/records.h"

namespace Tavrin::Lumex {

struct CameraSettingsDefinition {
  // Where the camera's target starts when the environment loads.
  Vector3Serializable StartingPosition;
  // How fast the camera eases towards its target, per second.
  float Smoothness = 0;
};
BOOST_DESCRIBE_STRUCT(CameraSettingsDefinition, (), (StartingPosition, Smoothness))

// How far the target keeps from a zone's edges while the scene camera of that key films.
struct ZoomLevelDefinition {
  std::string VirtualCameraKey;
  float CameraOffsetX = 0;
  float CameraOffsetY = 0;
};
BOOST_DESCRIBE_STRUCT(ZoomLevelDefinition, (), (VirtualCameraKey, CameraOffsetX, CameraOffsetY))

struct CameraBoundaryDefinition {
  Vector2Serializable MinBounds;
  Vector2Serializable MaxBounds;
  std::vector<ZoomLevelDefinition> ZoomLevelDefinitions;
};
BOOST_DESCRIBE_STRUCT(CameraBoundaryDefinition, (), (MinBounds, MaxBounds, ZoomLevelDefinitions))

}  // namespace Tavrin::Lumex

// Where the map camera may look: each zone of a map is a rectangle on the ground, and the camera's target keeps
// inside the zones the player has opened. Pushing against an edge behind which an open zone lies widens the
// allowed rectangle towards it, crossing into another zone makes that the current one, and the target is held a
// zoom-dependent margin inside the allowed rectangle. Rectangles are in world x and z: a bound's X is x, its Y is z.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>
#include <glm/glm.hpp>

#include "model/map/camera_settings.h"

namespace Tavrin::Lumex {

struct CameraBoundary {
  std::string Name;
  bool IsAccessible = false;
  CameraBoundaryDefinition Definition;
};

struct CameraManagerData {
  std::vector<CameraBoundary> BoundaryObjects;
};

// The first zoom level of the boundary for that camera key, matched exactly; null when there is none.
const ZoomLevelDefinition* GetCurrentZoomLevelDefinition(const CameraBoundary& boundary, std::string_view key);

// The open boundaries other than the named one, in order.
std::vector<const CameraBoundary*> GetAccessibleBoundary(const std::vector<CameraBoundary>& boundaries,
                                                         std::string_view current);

// The rectangle round all boundaries, open or not; ((0, 0), (0, 0)) for none. A first rectangle of exactly
// ((0, 0), (0, 0)) counts as none, so that the next one is taken whole.
std::pair<glm::vec2, glm::vec2> GetOverallMinAndMaxBounds(const std::vector<CameraBoundary>& boundaries);

// What the three handlers read of the camera, each frame.
struct CameraFrame {
  std::string_view VirtualCameraKey;
  bool IsFocusedOnTarget = false;
  bool FppCameraEnabled = false;
  float ZoomRatio = 0;
};

class CameraBounds {
 public:
  bool IgnoreBounds = false;
  float BoundaryCheckDistanceOffset = 15;
  float MinZoomBoundaryOffset = 47;
  float MaxZoomBoundaryOffset = 20;

  // Replaces the boundaries, as each environment load does. Every map has an open zone.
  void InitializeCustomData(CameraManagerData data);

  // Opens a zone; once all are open the allowed rectangle covers them all at once.
  void UnlockBoundary(std::string_view zone);

  bool AreAllZonesUnlocked() const;

  // The three per-frame handlers, in the order the camera runs them before it moves.
  void BoundsSetter(glm::vec3 target, const CameraFrame& frame);
  void ZoneSetter(glm::vec3 target, const CameraFrame& frame);
  void BoundsHandler(glm::vec3& target, const CameraFrame& frame) const;

  void RunHandlers(glm::vec3& target, const CameraFrame& frame) {
    BoundsSetter(target, frame);
    ZoneSetter(target, frame);
    BoundsHandler(target, frame);
  }

  const CameraBoundary* Current() const { return current; }
  glm::vec2 CurrentMin() const { return currentMin; }
  glm::vec2 CurrentMax() const { return currentMax; }
  const std::vector<CameraBoundary>& Boundaries() const { return boundaries; }

 private:
  std::vector<CameraBoundary> boundaries;
  const CameraBoundary* current = nullptr;
  glm::vec2 currentMin{0};
  glm::vec2 currentMax{0};
};

}  // namespace Tavrin::Lumex

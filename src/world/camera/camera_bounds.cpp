/*
 * Keeps the camera's target within a rectangle built from the open zones. InitializeCustomData
 * picks the first open zone and its rectangle; then, in each frame, BoundsSetter widens or resets
 * the rectangle, ZoneSetter moves `current` to the open zone the target has entered, and
 * BoundsHandler clamps the target to the result. Their order matters, since the last reads the
 * rectangle the first has just written. Once all zones are open, the rectangle covers them all and
 * BoundsSetter leaves it alone.
 */
#include "world/camera/camera_bounds.h"

#include <algorithm>

namespace Tavrin::Lumex {
namespace {

// The lower limit wins where the two cross, as in a rectangle narrower than its insets.
float ClampLowFirst(float value, float low, float high) {
  // std::clamp would be undefined with low above high, which a narrow rectangle can bring about
  // here.
  if (value < low) {
    return low;
  }
  return value > high ? high : value;
}

bool IsZero(glm::vec2 vector) {
  return glm::dot(vector, vector) < 1e-10f;
}

// Inside when left <= x < right and bottom <= z < top.
bool IsInside(glm::vec2 point, glm::vec2 min, glm::vec2 max) {
  return min.x <= point.x && point.x < max.x && min.y <= point.y && point.y < max.y;
}

}  // namespace

const ZoomLevelDefinition* GetCurrentZoomLevelDefinition(const CameraBoundary& boundary, std::string_view key) {
  const auto& levels = boundary.Definition.ZoomLevelDefinitions;
  const auto found = std::ranges::find(levels, key, &ZoomLevelDefinition::VirtualCameraKey);
  return found == levels.end() ? nullptr : &*found;
}

std::vector<const CameraBoundary*> GetAccessibleBoundary(const std::vector<CameraBoundary>& boundaries,
                                                         std::string_view current) {
  std::vector<const CameraBoundary*> open;
  for (const CameraBoundary& boundary : boundaries) {
    if (boundary.IsAccessible && boundary.Name != current) {
      open.push_back(&boundary);
    }
  }
  return open;
}

std::pair<glm::vec2, glm::vec2> GetOverallMinAndMaxBounds(const std::vector<CameraBoundary>& boundaries) {
  glm::vec2 min(0);
  glm::vec2 max(0);
  for (const CameraBoundary& boundary : boundaries) {
    const glm::vec2 low = TranslateToVector2(boundary.Definition.MinBounds);
    const glm::vec2 high = TranslateToVector2(boundary.Definition.MaxBounds);
    // Starting from the first rectangle keeps the origin out of the result when no zone reaches
    // it. With (0, 0) to (100, 50) and then (80, -20) to (200, 40), the result is (0, -20) to
    // (200, 50).
    if (IsZero(min) && IsZero(max)) {
      min = low;
      max = high;
    } else {
      min = glm::min(min, low);
      max = glm::max(max, high);
    }
  }
  return {min, max};
}

void CameraBounds::InitializeCustomData(CameraManagerData data) {
  boundaries = std::move(data.BoundaryObjects);
  const auto open = std::ranges::find_if(boundaries, &CameraBoundary::IsAccessible);
  // Points into boundaries, so the vector must not be resized or reordered while current is in
  // use; UnlockBoundary only sets a flag in place.
  current = open == boundaries.end() ? nullptr : &*open;
  // An empty list also counts as all unlocked and gives a zero rectangle, but current is then null
  // and the handlers do nothing.
  if (AreAllZonesUnlocked()) {
    std::tie(currentMin, currentMax) = GetOverallMinAndMaxBounds(boundaries);
  } else if (current) {
    currentMin = TranslateToVector2(current->Definition.MinBounds);
    currentMax = TranslateToVector2(current->Definition.MaxBounds);
  }
}

void CameraBounds::UnlockBoundary(std::string_view zone) {
  const auto found = std::ranges::find(boundaries, zone, &CameraBoundary::Name);
  if (found == boundaries.end()) {
    return;
  }
  found->IsAccessible = true;
  if (AreAllZonesUnlocked()) {
    std::tie(currentMin, currentMax) = GetOverallMinAndMaxBounds(boundaries);
  }
}

bool CameraBounds::AreAllZonesUnlocked() const {
  return std::ranges::all_of(boundaries, &CameraBoundary::IsAccessible);
}

void CameraBounds::BoundsSetter(glm::vec3 target, const CameraFrame& frame) {
  if (IgnoreBounds || !current || frame.IsFocusedOnTarget || AreAllZonesUnlocked()) {
    return;
  }
  const ZoomLevelDefinition* zoom = GetCurrentZoomLevelDefinition(*current, frame.VirtualCameraKey);
  if (!zoom) {
    return;
  }
  const glm::vec2 min = TranslateToVector2(current->Definition.MinBounds);
  const glm::vec2 max = TranslateToVector2(current->Definition.MaxBounds);
  const float insetX = zoom->CameraOffsetX;
  const float insetZ = zoom->CameraOffsetY;
  const float x = target.x;
  const float z = target.z;
  const float clampedX = ClampLowFirst(x, min.x + insetX, max.x - insetX);
  const float clampedZ = ClampLowFirst(z, min.y + insetZ, max.y - insetZ);
  // Well inside the zone an earlier widening is dropped; in the band near an edge it stays until a
  // matching neighbour replaces it.
  if (x == clampedX && z == clampedZ) {
    currentMin = min;
    currentMax = max;
  }
  // The z inset sets how far to look on both axes.
  const float reach = insetZ + BoundaryCheckDistanceOffset;
  const std::vector<const CameraBoundary*> neighbours = GetAccessibleBoundary(boundaries, current->Name);
  if (x != clampedX) {
    for (const CameraBoundary* neighbour : neighbours) {
      const glm::vec2 low = TranslateToVector2(neighbour->Definition.MinBounds);
      const glm::vec2 high = TranslateToVector2(neighbour->Definition.MaxBounds);
      const glm::vec2 probeMin(low.x, low.y + insetZ);
      const glm::vec2 probeMax(high.x, high.y - insetZ);
      // With a zone from x 0 to 100, insetX 20, insetZ 30 and the default offset of 15, a target
      // at x 85 is past 80 and probes x 130 and 40. A neighbour from 100 to 200 contains the first
      // if z fits too, and the allowed x becomes 0 to 200.
      if (IsInside({x + reach, z}, probeMin, probeMax) || IsInside({x - reach, z}, probeMin, probeMax)) {
        // The other axis shrinks to what both zones share, because their union need not be a
        // rectangle. Each match starts again from the current zone, so the last one stands.
        currentMin = {std::min(min.x, low.x), std::max(min.y, low.y)};
        currentMax = {std::max(max.x, high.x), std::min(max.y, high.y)};
      }
    }
  }
  if (z != clampedZ) {
    for (const CameraBoundary* neighbour : neighbours) {
      const glm::vec2 low = TranslateToVector2(neighbour->Definition.MinBounds);
      const glm::vec2 high = TranslateToVector2(neighbour->Definition.MaxBounds);
      const glm::vec2 probeMin(low.x + insetX, low.y);
      const glm::vec2 probeMax(high.x - insetX, high.y);
      if (IsInside({x, z + reach}, probeMin, probeMax) || IsInside({x, z - reach}, probeMin, probeMax)) {
        currentMin = {std::max(min.x, low.x), std::min(min.y, low.y)};
        currentMax = {std::min(max.x, high.x), std::max(max.y, high.y)};
      }
    }
  }
}

void CameraBounds::ZoneSetter(glm::vec3 target, const CameraFrame& frame) {
  if (IgnoreBounds || !current || frame.IsFocusedOnTarget) {
    return;
  }
  const glm::vec2 min = TranslateToVector2(current->Definition.MinBounds);
  const glm::vec2 max = TranslateToVector2(current->Definition.MaxBounds);
  // The current zone includes its edges and the others count only by their interior, so a target
  // on a shared edge does not switch zones.
  if (target.x == std::clamp(target.x, min.x, max.x) && target.z == std::clamp(target.z, min.y, max.y)) {
    return;
  }
  for (const CameraBoundary* other : GetAccessibleBoundary(boundaries, current->Name)) {
    const glm::vec2 low = TranslateToVector2(other->Definition.MinBounds);
    const glm::vec2 high = TranslateToVector2(other->Definition.MaxBounds);
    if (low.x < target.x && target.x < high.x && low.y < target.z && target.z < high.y) {
      current = other;
      return;
    }
  }
}

void CameraBounds::BoundsHandler(glm::vec3& target, const CameraFrame& frame) const {
  if (IgnoreBounds || !current || frame.IsFocusedOnTarget || frame.FppCameraEnabled ||
      !GetCurrentZoomLevelDefinition(*current, frame.VirtualCameraKey)) {
    return;
  }
  // With the default offsets this runs from 47 at ratio 0 to 20 at ratio 1. At 0.5 it is 33.5, so
  // in a rectangle from 0 to 200 a target at 190 is brought back to 166.5.
  const float margin =
      MinZoomBoundaryOffset + (MaxZoomBoundaryOffset - MinZoomBoundaryOffset) * std::clamp(frame.ZoomRatio, 0.0f, 1.0f);
  target.x = ClampLowFirst(target.x, currentMin.x + margin, currentMax.x - margin);
  target.z = ClampLowFirst(target.z, currentMin.y + margin, currentMax.y - margin);
}

}  // namespace Tavrin::Lumex

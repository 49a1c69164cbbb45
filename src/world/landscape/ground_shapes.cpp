/*
 * Measures on the ground plane by walking a line or an outline one edge at a time.
 */
#include "world/landscape/ground_shapes.h"

#include <limits>

namespace Tavrin::Lumex {

float DistanceToLine(glm::vec2 point, std::span<const MapPoint> line) {
  if (line.size() == 1) {
    return glm::distance(point, line.front().Ground());
  }
  float nearest = std::numeric_limits<float>::max();
  for (std::size_t index = 1; index < line.size(); ++index) {
    const glm::vec2 from = line[index - 1].Ground();
    const glm::vec2 along = line[index].Ground() - from;
    const float lengthSquared = glm::dot(along, along);
    // The share of the segment at which its nearest point lies, held to the two ends; the test on
    // the length keeps repeated points from dividing by zero. From (0, 0) to (10, 0), the point
    // (5, 3) gives 50 / 100 = 0.5 and a distance of 3.
    const float share = lengthSquared > 0 ? glm::clamp(glm::dot(point - from, along) / lengthSquared, 0.0f, 1.0f) : 0;
    nearest = glm::min(nearest, glm::distance(point, from + along * share));
  }
  return nearest;
}

bool IsInside(glm::vec2 point, std::span<const MapPoint> outline) {
  bool inside = false;
  for (std::size_t index = 0, previous = outline.size() - 1; index < outline.size(); previous = index++) {
    const glm::vec2 a = outline[index].Ground();
    const glm::vec2 b = outline[previous].Ground();
    // Each edge that a ray from the point towards +x crosses flips the answer, so an odd count is
    // inside. The first test skips level edges, which would divide by zero, and counts a corner
    // passed between two edges once.
    if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x) {
      inside = !inside;
    }
  }
  return inside;
}

}  // namespace Tavrin::Lumex

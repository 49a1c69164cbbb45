/*
 * Measures rays against spheres and boxes and tests pairs of shapes for overlap. Box tests against
 * a ray or a sphere first move the other shape into the box's own axes, where the box is a plain
 * range on each axis. Shapes that just touch count as overlapping.
 */
#include "engine/world/shapes_3d.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tavrin {

std::optional<float> RayDistance(const Ray& ray, const Sphere& sphere) {
  const glm::vec3 fromCentre = ray.Origin - sphere.Centre;
  const float along = glm::dot(fromCentre, ray.Direction);
  const float outside = glm::dot(fromCentre, fromCentre) - sphere.Radius * sphere.Radius;
  if (outside <= 0) {
    return 0.0f;
  }
  const float discriminant = along * along - outside;
  // With the start outside, a positive value means the centre lies behind the ray; a negative
  // discriminant means the line passes by.
  if (along > 0 || discriminant < 0) {
    return std::nullopt;
  }
  // The smaller root is the near side. From 5 units before the centre of a unit sphere, along is
  // -5, outside 24 and the discriminant 1, so the distance is 4. This relies on a direction of
  // unit length.
  return -along - std::sqrt(discriminant);
}

std::optional<float> RayDistance(const Ray& ray, const OrientedBox& box) {
  const glm::quat inverse = glm::inverse(box.Rotation);
  const glm::vec3 origin = inverse * (ray.Origin - box.Centre);
  const glm::vec3 direction = inverse * ray.Direction;
  // Starting at 0 makes a ray from inside return 0, and rules out a box behind, whose exit is
  // negative.
  float nearest = 0;
  float farthest = std::numeric_limits<float>::max();
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to these faces never crosses them, and dividing would blow up: it misses
    // unless it starts between them.
    if (std::abs(direction[axis]) < 1e-8f) {
      if (std::abs(origin[axis]) > box.HalfSize[axis]) {
        return std::nullopt;
      }
      continue;
    }
    float entry = (-box.HalfSize[axis] - origin[axis]) / direction[axis];
    float exit = (box.HalfSize[axis] - origin[axis]) / direction[axis];
    // A ray going down the axis meets the positive face first.
    if (entry > exit) {
      std::swap(entry, exit);
    }
    // The ray is inside the box while it is between all three pairs of faces, so the latest entry
    // and the earliest exit count.
    nearest = std::max(nearest, entry);
    farthest = std::min(farthest, exit);
    if (nearest > farthest) {
      return std::nullopt;
    }
  }
  return nearest;
}

bool Overlap(const Sphere& first, const Sphere& second) {
  const float reach = first.Radius + second.Radius;
  const glm::vec3 apart = first.Centre - second.Centre;
  return glm::dot(apart, apart) <= reach * reach;
}

bool Overlap(const Sphere& sphere, const OrientedBox& box) {
  const glm::vec3 local = glm::inverse(box.Rotation) * (sphere.Centre - box.Centre);
  // Clamping gives the box's nearest point: (3, 0, 0) against half sizes of 1 gives (1, 0, 0), 2
  // units away.
  const glm::vec3 closest = glm::clamp(local, -box.HalfSize, box.HalfSize);
  const glm::vec3 apart = local - closest;
  return glm::dot(apart, apart) <= sphere.Radius * sphere.Radius;
}

bool Overlap(const OrientedBox& first, const OrientedBox& second) {
  // Two convex solids are apart exactly when some axis separates them: a face normal of either or a cross of edges.
  const std::array<glm::vec3, 3> firstAxes{first.Rotation * glm::vec3(1, 0, 0), first.Rotation * glm::vec3(0, 1, 0),
                                           first.Rotation * glm::vec3(0, 0, 1)};
  const std::array<glm::vec3, 3> secondAxes{second.Rotation * glm::vec3(1, 0, 0), second.Rotation * glm::vec3(0, 1, 0),
                                            second.Rotation * glm::vec3(0, 0, 1)};
  const glm::vec3 apart = second.Centre - first.Centre;
  const auto separates = [&](glm::vec3 axis) {
    // Parallel edges have a cross product near zero, which is no direction to test along.
    if (glm::dot(axis, axis) < 1e-10f) {
      return false;
    }
    float reach = 0;
    for (int index = 0; index < 3; ++index) {
      reach += first.HalfSize[index] * std::abs(glm::dot(firstAxes[index], axis));
      reach += second.HalfSize[index] * std::abs(glm::dot(secondAxes[index], axis));
    }
    // Axes need not have unit length, since both sides grow with it alike.
    return std::abs(glm::dot(apart, axis)) > reach;
  };
  for (int index = 0; index < 3; ++index) {
    if (separates(firstAxes[index]) || separates(secondAxes[index])) {
      return false;
    }
  }
  for (const glm::vec3& one : firstAxes) {
    for (const glm::vec3& other : secondAxes) {
      if (separates(glm::cross(one, other))) {
        return false;
      }
    }
  }
  return true;
}

}  // namespace Tavrin

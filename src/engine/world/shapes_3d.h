#pragma once

#include <optional>

#include <glm/gtc/quaternion.hpp>

#include "engine/world/ray.h"

// The solid shapes that taps and trigger volumes are tested against, in world units.
namespace Tavrin {

struct Sphere {
  glm::vec3 Centre{0};
  float Radius = 0.5f;
};

struct OrientedBox {
  glm::vec3 Centre{0};
  glm::vec3 HalfSize{0.5f};
  glm::quat Rotation{1, 0, 0, 0};
};

// How far along the ray it first meets the shape; 0 when it starts inside; none when it misses.
std::optional<float> RayDistance(const Ray& ray, const Sphere& sphere);
std::optional<float> RayDistance(const Ray& ray, const OrientedBox& box);

bool Overlap(const Sphere& first, const Sphere& second);
bool Overlap(const Sphere& sphere, const OrientedBox& box);
bool Overlap(const OrientedBox& first, const OrientedBox& second);

}  // namespace Tavrin

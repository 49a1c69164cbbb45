#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Tavrin {

// Where a thing stands in the world and which way it faces. Its own +z is its front and +y its top.
struct Pose {
  glm::vec3 Position{0};
  glm::quat Rotation{1, 0, 0, 0};

  glm::vec3 Forward() const { return Rotation * glm::vec3(0, 0, 1); }
  glm::mat4 Matrix() const;

  // Facing along a direction, kept upright.
  static Pose Facing(glm::vec3 position, glm::vec3 direction);

  bool operator==(const Pose&) const = default;
};

}  // namespace Tavrin

/*
 * Turns a position and rotation into a matrix, and a direction into an upright pose.
 */
#include "engine/world/pose.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace Tavrin {

glm::mat4 Pose::Matrix() const {
  return glm::translate(glm::mat4(1), Position) * glm::mat4_cast(Rotation);
}

Pose Pose::Facing(glm::vec3 position, glm::vec3 direction) {
  const float flat = std::hypot(direction.x, direction.z);
  // A direction of almost no length has no heading, so the rotation stays the identity.
  if (flat < 1e-6f && std::abs(direction.y) < 1e-6f) {
    return {position};
  }
  const float yaw = std::atan2(direction.x, direction.z);
  // Negated because a positive turn about x tips +z downwards.
  const float pitch = -std::atan2(direction.y, flat);
  const glm::quat rotation = glm::angleAxis(yaw, glm::vec3(0, 1, 0)) * glm::angleAxis(pitch, glm::vec3(1, 0, 0));
  return {position, rotation};
}

}  // namespace Tavrin

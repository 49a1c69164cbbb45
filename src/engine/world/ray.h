#pragma once

#include <glm/glm.hpp>

namespace Tavrin {

// A half line from a point; the direction has unit length.
struct Ray {
  glm::vec3 Origin{0};
  glm::vec3 Direction{0, 0, 1};

  glm::vec3 At(float distance) const { return Origin + Direction * distance; }
};

}  // namespace Tavrin

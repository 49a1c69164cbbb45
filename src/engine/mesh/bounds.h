#pragma once

#include <limits>

#include <glm/glm.hpp>

namespace Tavrin {

// An axis-aligned box. It starts empty and grows round the points it is given.
struct Bounds {
  glm::vec3 Min{std::numeric_limits<float>::max()};
  glm::vec3 Max{std::numeric_limits<float>::lowest()};

  bool IsEmpty() const { return Min.x > Max.x; }
  glm::vec3 Centre() const { return IsEmpty() ? glm::vec3(0) : (Min + Max) * 0.5f; }
  glm::vec3 Size() const { return IsEmpty() ? glm::vec3(0) : Max - Min; }

  void Include(glm::vec3 point) {
    Min = glm::min(Min, point);
    Max = glm::max(Max, point);
  }
};

}  // namespace Tavrin

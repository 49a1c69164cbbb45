#pragma once

#include "engine/mesh/rgb.h"

namespace Tavrin {

// One warm sun and the cool light of the sky. Model pictures and the world's shaders light faces by the same rule.
struct Lighting {
  glm::vec3 TowardsSun = glm::normalize(glm::vec3(-0.56f, 0.74f, -0.38f));
  Rgb Sun{0.54f, 0.47f, 0.33f};
  Rgb Ambient{0.63f, 0.67f, 0.76f};

  // What the colour of a face with this normal is multiplied by.
  Rgb On(glm::vec3 normal) const {
    const float openSky = 0.9f + 0.1f * normal.y;
    return Ambient * openSky + Sun * glm::max(glm::dot(normal, TowardsSun), 0.0f);
  }

  bool operator==(const Lighting&) const = default;
};

}  // namespace Tavrin

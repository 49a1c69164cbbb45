#pragma once

#include <string>
#include <vector>

#include "engine/mesh/mesh.h"

namespace Tavrin {

// A named point on a model, such as the top of a chimney.
struct ModelMark {
  std::string Name;
  glm::vec3 Position{0};
};

// What a model file describes, merged into one mesh.
struct Model {
  Mesh Geometry;
  std::vector<ModelMark> Marks;

  void Append(const Model& other, const glm::mat4& placement) {
    Geometry.Append(other.Geometry, placement);
    for (const ModelMark& mark : other.Marks) {
      Marks.push_back({mark.Name, placement * glm::vec4(mark.Position, 1)});
    }
  }
};

}  // namespace Tavrin

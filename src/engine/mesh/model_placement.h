#pragma once

#include <vector>

#include "engine/mesh/statement.h"

namespace Tavrin {

// The options of a model statement that say where its part goes and how often.
class ModelPlacement {
 public:
  // Takes one option from the statement. False when the next word is none of them.
  bool ReadOption(Statement& statement);

  // One matrix for each copy. `lift` is how far the part's origin lies above the point that `at` names.
  std::vector<glm::mat4> Copies(float lift = 0) const;

 private:
  struct Repeat {
    int Count = 1;
    glm::vec3 Step{0};
  };

  void ReadScale(Statement& statement);
  void ReadMirror(Statement& statement);
  glm::mat4 FirstCopy(float lift) const;

  glm::vec3 scale{1};
  float roll = 0;
  float tilt = 0;
  float turn = 0;
  glm::vec3 position{0};
  std::vector<Repeat> repeats;
  int ringCount = 1;
  std::vector<glm::vec3> mirrors;
};

}  // namespace Tavrin

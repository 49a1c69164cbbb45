#pragma once

#include <cstdint>
#include <vector>

#include "engine/mesh/mesh.h"

namespace Tavrin {

// Rows of red, green, blue and alpha bytes from the top down, the colours premultiplied by alpha.
struct Picture {
  glm::ivec2 Size{0};
  std::vector<std::uint8_t> Bytes;
};

// From where a picture looks at a model, in degrees: round it from its -z side towards +x, and down on it.
struct PictureAngle {
  float Round = 0;
  float Down = 0;
};

// Rolling stock is shown from its side, heading right; everything else from the front and above.
PictureAngle FlatteringAngle(const Mesh& mesh);

// Draws a model in the style of the interface's icons: as large as fits, outlined in ink, on a transparent ground.
// This needs no window and no graphics driver.
Picture DrawModelPicture(const Mesh& mesh, glm::ivec2 size, PictureAngle angle);

}  // namespace Tavrin

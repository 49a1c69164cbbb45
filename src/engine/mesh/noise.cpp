/*
 * Hashes whole grid positions into scattered values, and blends those of the four surrounding grid
 * corners into smooth noise.
 */
#include "engine/mesh/noise.h"

#include <cstdint>

namespace Tavrin {

float Scatter(int x, int y, int seed) {
  // Unsigned arithmetic wraps round by definition, so negative positions and seeds are fine too.
  auto bits = static_cast<std::uint32_t>(x) * 0x9e3779b1u;
  bits ^= static_cast<std::uint32_t>(y) * 0x85ebca77u + static_cast<std::uint32_t>(seed) * 0xc2b2ae3du + 0x27d4eb2fu;
  bits = (bits ^ (bits >> 15)) * 0x2c1b3c6du;
  bits = (bits ^ (bits >> 12)) * 0x297a2d39u;
  bits ^= bits >> 15;
  // A float holds 24 bits exactly, so the largest result stays just below 1.
  return static_cast<float>(bits >> 8) / static_cast<float>(1 << 24);
}

float SmoothNoise(glm::vec2 point, int seed) {
  // Rounds down, not towards 0, so -0.5 falls in cell -1 with an offset of 0.5. The smoothed
  // weight levels out at cell edges, which hides the grid lines.
  const glm::vec2 corner = glm::floor(point);
  const glm::vec2 weight = glm::smoothstep(0.0f, 1.0f, point - corner);
  const glm::ivec2 cell(corner);

  const float near = glm::mix(Scatter(cell.x, cell.y, seed), Scatter(cell.x + 1, cell.y, seed), weight.x);
  const float far = glm::mix(Scatter(cell.x, cell.y + 1, seed), Scatter(cell.x + 1, cell.y + 1, seed), weight.x);
  return glm::mix(near, far, weight.y) * 2 - 1;
}

}  // namespace Tavrin

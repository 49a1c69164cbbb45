#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/glm.hpp>

namespace Tavrin {

// Calls `plot(x, y, depth)` for each cell of a grid whose centre the triangle covers. Corners are (x, y, depth).
template <class Plot>
void Rasterize(const std::array<glm::vec3, 3>& corners, glm::ivec2 gridSize, Plot plot) {
  const auto [a, b, c] = corners;
  const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (area == 0) {
    return;
  }

  const int left = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  const int right = std::min(gridSize.x - 1, static_cast<int>(std::max({a.x, b.x, c.x})));
  const int top = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  const int bottom = std::min(gridSize.y - 1, static_cast<int>(std::max({a.y, b.y, c.y})));
  constexpr float Seam = -1e-5f;  // Rounding must not open a gap between neighbouring triangles.

  for (int y = top; y <= bottom; ++y) {
    const float down = static_cast<float>(y) + 0.5f - a.y;
    for (int x = left; x <= right; ++x) {
      const float across = static_cast<float>(x) + 0.5f - a.x;
      const float towardsB = (across * (c.y - a.y) - down * (c.x - a.x)) / area;
      const float towardsC = (down * (b.x - a.x) - across * (b.y - a.y)) / area;
      if (towardsB >= Seam && towardsC >= Seam && 1 - towardsB - towardsC >= Seam) {
        plot(x, y, a.z + towardsB * (b.z - a.z) + towardsC * (c.z - a.z));
      }
    }
  }
}

}  // namespace Tavrin

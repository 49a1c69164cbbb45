// Comparing floats that went through arithmetic: equal but for rounding.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

namespace Tavrin {

// The difference is below a millionth of the larger size, or below the least difference a float can have.
inline bool Approximately(float a, float b) {
  const float tolerance =
      std::max(1e-6f * std::max(std::abs(a), std::abs(b)), 8 * std::numeric_limits<float>::denorm_min());
  return std::abs(b - a) < tolerance;
}

}  // namespace Tavrin

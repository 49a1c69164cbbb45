// Arithmetic on stored 32-bit amounts that stops at the ends of the range instead of wrapping around: a balance, a
// stock or a reservation is never turned from a large positive number into a negative one.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>

namespace Tavrin::Lumex {

constexpr std::int32_t ClampToInt32(std::int64_t value) {
  constexpr std::int64_t Lowest = std::numeric_limits<std::int32_t>::min();
  constexpr std::int64_t Highest = std::numeric_limits<std::int32_t>::max();
  return static_cast<std::int32_t>(value < Lowest ? Lowest : value > Highest ? Highest : value);
}

// NaN counts as 0.
inline std::int32_t ClampToInt32(double value) {
  if (std::isnan(value)) {
    return 0;
  }
  if (value <= std::numeric_limits<std::int32_t>::min()) {
    return std::numeric_limits<std::int32_t>::min();
  }
  if (value >= std::numeric_limits<std::int32_t>::max()) {
    return std::numeric_limits<std::int32_t>::max();
  }
  return static_cast<std::int32_t>(value);
}

constexpr std::int32_t BoundedAdd(std::int32_t amount, std::int64_t change) {
  return ClampToInt32(static_cast<std::int64_t>(amount) + change);
}

constexpr std::int32_t BoundedSubtract(std::int32_t amount, std::int64_t change) {
  return ClampToInt32(static_cast<std::int64_t>(amount) - change);
}

}  // namespace Tavrin::Lumex

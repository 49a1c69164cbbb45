#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

namespace Tavrin {

// The colour of a face, as it is written (sRGB), each channel from 0 to 1.
using Rgb = glm::vec3;

inline Rgb RgbFromHex(std::uint32_t hex) {
  return Rgb((hex >> 16) & 0xff, (hex >> 8) & 0xff, hex & 0xff) / 255.0f;
}

// Reads "#rrggbb".
std::optional<Rgb> ParseRgb(std::string_view text);

}  // namespace Tavrin

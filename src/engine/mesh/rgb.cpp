/*
 * Turns a written colour into channel values, or into nothing when the text is malformed.
 */
#include "engine/mesh/rgb.h"

#include <charconv>

namespace Tavrin {

std::optional<Rgb> ParseRgb(std::string_view text) {
  if (text.size() != std::string_view("#rrggbb").size() || text.front() != '#') {
    return std::nullopt;
  }

  std::uint32_t hex = 0;
  const char* const end = text.data() + text.size();
  // Reading stops at the first character that is no hex digit, so "#12g456" ends early and is
  // refused.
  if (std::from_chars(text.data() + 1, end, hex, 16).ptr != end) {
    return std::nullopt;
  }
  return RgbFromHex(hex);
}

}  // namespace Tavrin

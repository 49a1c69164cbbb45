// Pictures that code paints pixel by pixel, such as a graph, and that an image item shows by the address that
// publishing them answers ("image://pixels/<key>/<version>"): a new version each time, so that the item reads the
// new pixels. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Tavrin {

// Red, green, blue and alpha, 8 bits each.
struct Pixel {
  std::uint8_t R = 0;
  std::uint8_t G = 0;
  std::uint8_t B = 0;
  std::uint8_t A = 0;
  bool operator==(const Pixel&) const = default;
};

struct PixelPicture {
  int Width = 0;
  int Height = 0;
  // Row by row from the bottom row up, as a graph counts its rows.
  std::vector<Pixel> Pixels;
};

class PixelPictures {
 public:
  static constexpr std::string_view Scheme = "pixels";

  // Keeps the picture under the key and answers the address that shows this version of it.
  static std::string Publish(std::string_view key, int width, int height, std::span<const Pixel> pixels);
  static std::optional<PixelPicture> Find(std::string_view key);
  static void Forget(std::string_view key);
};

}  // namespace Tavrin

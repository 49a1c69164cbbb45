// lumex-probe gif FILE
// Decodes a GIF file as the game's animated icons do and writes one JSON line for each picture: its "width",
// "height", "delay_ms" and "rgba", the pixels as hexadecimal red, green, blue and alpha, rows from the top. The last
// line is {"end": true}, or {"error": text} where the decoding stopped. It ends with 0 once the file decoded whole, 1
// after an error, 2 for a wrong call.
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>

#include <boost/json.hpp>
#include <fmt/format.h>

#include "base/file_system.h"
#include "engine/assets/gif_decoder.h"

namespace Tavrin {
namespace {

constexpr std::string_view Usage = "Usage: lumex-probe gif FILE\n";

void Line(const boost::json::object& line) {
  std::fputs((boost::json::serialize(line) + "\n").c_str(), stdout);
}

std::string Hex(const GifImage& image) {
  std::string hex;
  hex.reserve(static_cast<std::size_t>(image.Width) * static_cast<std::size_t>(image.Height) * 8);
  for (int row = image.Height - 1; row >= 0; --row) {
    for (int column = 0; column < image.Width; ++column) {
      const Pixel& pixel = (*image.RawImage)[static_cast<std::size_t>(row) * static_cast<std::size_t>(image.Width) +
                                             static_cast<std::size_t>(column)];
      hex += fmt::format("{:02x}{:02x}{:02x}{:02x}", pixel.R, pixel.G, pixel.B, pixel.A);
    }
  }
  return hex;
}

int ProbeGif(const std::filesystem::path& file) {
  std::string bytes;
  try {
    bytes = ReadFile(file);
  } catch (const std::exception& error) {
    Line({{"error", fmt::format("Could not read {}: {}", file.string(), error.what())}});
    return 1;
  }
  try {
    GifDecoder decoder(std::move(bytes));
    while (const GifImage* image = decoder.NextImage()) {
      Line({{"width", image->Width},
            {"height", image->Height},
            {"delay_ms", image->DelayInMilliseconds},
            {"rgba", image->RawImage ? Hex(*image) : std::string()}});
    }
  } catch (const GifError& error) {
    Line({{"error", error.what()}});
    return 1;
  }
  Line({{"end", true}});
  return 0;
}

}  // namespace
}  // namespace Tavrin

int main(int argc, char** argv) {
  if (argc != 3 || std::string_view(argv[1]) != "gif") {
    std::fputs(Tavrin::Usage.data(), stderr);
    return 2;
  }
  return Tavrin::ProbeGif(argv[2]);
}

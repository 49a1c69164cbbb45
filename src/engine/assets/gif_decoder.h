// Decodes GIF files (87a and 89a) into full-canvas pictures, one for each image block, with the delay of the graphic
// control extension before it. Meant for small icon animations: one canvas is kept, and each extension's disposal is
// applied to it as the extension is read. Malformed data raises `GifError`; the images answered before stay valid.
// A decoder belongs to one thread; icons decode on a worker.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/texture.h"
#include "engine/ui/pixel_pictures.h"

namespace Tavrin {

class GifError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One decoded picture of the screen's size, rows stored from the bottom row up as textures take them.
struct GifImage {
  int Width = 0;
  int Height = 0;
  int DelayInMilliseconds = 0;
  // The decoder's canvas while it is the decoder's; a clone holds its own.
  std::shared_ptr<std::vector<Pixel>> RawImage;

  GifImage Clone() const;
  // Red, green, blue and alpha, 8 bits each, drawn without smoothing.
  std::shared_ptr<Texture> CreateTexture() const;
};

class GifDecoder {
 public:
  static constexpr std::uint16_t NoTransparency = 65535;

  GifDecoder() = default;
  explicit GifDecoder(std::string bytes) { Load(std::move(bytes)); }

  // Starts over on a new file.
  void Load(std::string bytes);
  // Decodes up to and including the next image block; none at the trailer. Every answer is the same image, whose
  // pixels change with the next call: keep a clone.
  const GifImage* NextImage();

  const std::string& Version() const { return version; }
  int Width() const { return width; }
  int Height() const { return height; }
  Pixel BackgroundColor() const { return backgroundColor; }

 private:
  using ColorTable = std::array<Pixel, 256>;

  std::uint8_t Byte();
  std::uint16_t Word();
  void ReadHeader();
  void ReadColorTable(ColorTable& table, std::uint8_t packed);
  void ReadGraphicControl();
  void SkipSubBlocks();
  bool ReadImage();
  void DecodeImageData(bool interlaced);

  std::string input;
  std::size_t pointer = 0;
  std::string version;
  int width = 0;
  int height = 0;
  Pixel backgroundColor;
  ColorTable globalColorTable{};
  ColorTable localColorTable{};
  const ColorTable* activeColorTable = &globalColorTable;
  std::uint16_t transparentIndex = NoTransparency;
  int delayInMilliseconds = 0;
  int imageLeft = 0;
  int imageTop = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  std::shared_ptr<std::vector<Pixel>> output;
  std::shared_ptr<std::vector<Pixel>> previousImage;
  GifImage gifImage;
};

}  // namespace Tavrin

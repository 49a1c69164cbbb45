// A picture read from a PNG or JPEG file into pixels, with the sampling a caller asked of it. The desktop keeps every
// texture as 8-bit red, green, blue and alpha; a format code that it cannot sample as such is decompressed to that.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/pixel_pictures.h"

namespace Tavrin {

namespace TextureFormat {
inline constexpr int RGB24 = 3;
inline constexpr int RGBA32 = 4;
inline constexpr int ARGB32 = 5;
// What a load asks for unless told otherwise.
inline constexpr int Default = 72;

// Whether the desktop samples the format as it stands, rather than decompressed.
bool IsSampled(int format);
}  // namespace TextureFormat

struct Texture {
  int Format = TextureFormat::Default;
  // All levels when negative.
  int MipCount = -1;
  bool Linear = false;
  PixelPicture Picture;
};

// None when the bytes are not a PNG or JPEG picture. The picture takes the file's size.
std::shared_ptr<Texture> DecodeTexture(std::string_view bytes, int format, int mipCount, bool linear);

}  // namespace Tavrin

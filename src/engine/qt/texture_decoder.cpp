// Decodes texture files with Qt's image readers.
#include <QImage>

#include "engine/assets/texture.h"

namespace Tavrin {

std::shared_ptr<Texture> DecodeTexture(std::string_view bytes, int format, int mipCount, bool linear) {
  QImage image;
  const auto* data = reinterpret_cast<const uchar*>(bytes.data());
  const auto size = static_cast<int>(bytes.size());
  // The bytes are tried as PNG, then as JPEG; data that reads as neither gives null.
  if (!image.loadFromData(data, size, "PNG") && !image.loadFromData(data, size, "JPEG")) {
    return nullptr;
  }
  // Fixes the bytes of each pixel as red, green, blue, alpha on every platform, which the copy
  // below relies on.
  image.convertTo(QImage::Format_RGBA8888);
  // The format, mip count and linear flag are only recorded here; they do not change how the
  // pixels are decoded.
  auto texture = std::make_shared<Texture>(Texture{.Format = format, .MipCount = mipCount, .Linear = linear});
  PixelPicture& picture = texture->Picture;
  picture.Width = image.width();
  picture.Height = image.height();
  picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) * static_cast<std::size_t>(picture.Height));
  // The picture counts its rows from the bottom; the image from the top.
  for (int row = picture.Height - 1; row >= 0; --row) {
    // Asking for each row's start skips any padding between rows. In a picture two rows high, row
    // 1 is stored first.
    const uchar* line = image.constScanLine(row);
    for (int column = 0; column < picture.Width; ++column) {
      const uchar* pixel = line + static_cast<std::ptrdiff_t>(column) * 4;
      picture.Pixels.push_back({pixel[0], pixel[1], pixel[2], pixel[3]});
    }
  }
  return texture;
}

}  // namespace Tavrin

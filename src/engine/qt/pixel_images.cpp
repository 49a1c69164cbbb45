/*
 * Answers an image request by finding the painted picture whose key stands before the first slash
 * of the id, and copying it upside down into a new QImage.
 */
#include "engine/qt/pixel_images.h"

#include "engine/ui/pixel_pictures.h"

namespace Tavrin {

QImage PixelImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  static_cast<void>(requestedSize);
  const auto key = id.section('/', 0, 0).toStdString();
  const auto picture = PixelPictures::Find(key);
  // A null image is how Qt learns that the request failed; `size` stays unwritten then.
  if (!picture || picture->Width <= 0 || picture->Height <= 0) {
    return {};
  }
  QImage image(picture->Width, picture->Height, QImage::Format_RGBA8888);
  for (int row = 0; row < picture->Height; ++row) {
    // The picture counts its rows from the bottom; the image from the top.
    auto* line = image.scanLine(picture->Height - 1 - row);
    for (int column = 0; column < picture->Width; ++column) {
      // In a picture 4 wide, column 1 of row 2 is pixel 9.
      const auto& pixel = picture->Pixels[static_cast<std::size_t>(column + row * picture->Width)];
      line[column * 4] = pixel.R;
      line[column * 4 + 1] = pixel.G;
      line[column * 4 + 2] = pixel.B;
      line[column * 4 + 3] = pixel.A;
    }
  }
  if (size != nullptr) {
    *size = image.size();
  }
  return image;
}

}  // namespace Tavrin

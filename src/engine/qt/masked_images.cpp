/*
 * Makes a picture with a mask's opacity from a look written in an image address. requestImage
 * splits the address, reads the picture and then the mask, joins them in Mask and passes the
 * result to Recolour. Places in both images are shares from 0 to 1, so the picture and its mask
 * need not have the same number of pixels.
 */
#include "engine/qt/masked_images.h"

#include <algorithm>
#include <cmath>

#include <QImageReader>
#include <QStringList>
#include <QUrl>

#include "base/report.h"
#include "engine/qt/recoloured_images.h"

namespace Tavrin {
namespace {

bool IsWhole(glm::vec4 sprite) {
  return sprite == glm::vec4(0);
}

// Where a point of the sprite, 0 to 1 across it, lies in its texture.
glm::vec2 InTexture(glm::vec4 sprite, glm::vec2 local) {
  return IsWhole(sprite) ? local : glm::vec2(sprite.x, sprite.y) + local * glm::vec2(sprite.z, sprite.w);
}

QRgb At(const QImage& image, glm::vec2 share) {
  // A share of 1 would land one past the last column, so it is clamped to the edge. The image must
  // not be empty, or the clamp's upper limit would be below its lower one.
  const int column = std::clamp(static_cast<int>(share.x * static_cast<float>(image.width())), 0, image.width() - 1);
  const int row = std::clamp(static_cast<int>(share.y * static_cast<float>(image.height())), 0, image.height() - 1);
  return image.pixel(column, row);
}

glm::vec4 ReadSprite(const QString& text) {
  const QStringList numbers = text.split(',');
  glm::vec4 sprite(0);
  // Numbers left out stay 0 and those after the fourth are ignored. Text that is no number reads
  // as 0.
  for (int index = 0; index < std::min<qsizetype>(4, numbers.size()); ++index) {
    sprite[index] = numbers[index].toFloat();
  }
  return sprite;
}

QImage Read(const QString& encoded, QSize wanted) {
  const auto address = QUrl(QUrl::fromPercentEncoding(encoded.toUtf8()));
  QImageReader reader(address.isLocalFile() ? address.toLocalFile() : address.toString());
  // As the image item does with a file of its own: the picture fits the asked size and keeps its shape.
  if (const auto natural = reader.size(); wanted.isValid() && natural.isValid()) {
    reader.setScaledSize(natural.scaled(wanted, Qt::KeepAspectRatio));
  }
  return reader.read();
}

}  // namespace

QImage Mask(const QImage& picture, const QImage& mask, glm::vec4 pictureSprite, glm::vec4 maskSprite) {
  const QImage source = picture.convertToFormat(QImage::Format_ARGB32);
  const glm::vec2 share = IsWhole(pictureSprite) ? glm::vec2(1) : glm::vec2(pictureSprite.z, pictureSprite.w);
  // The result is as large as the sprite, not its texture: a share of 0.25 of 256 pixels gives 64.
  // At least one pixel is kept for a very thin sprite.
  const int width = std::max(1, static_cast<int>(std::lround(share.x * static_cast<float>(source.width()))));
  const int height = std::max(1, static_cast<int>(std::lround(share.y * static_cast<float>(source.height()))));
  QImage masked(width, height, QImage::Format_ARGB32);
  const QImage cover = mask.convertToFormat(QImage::Format_ARGB32);
  for (int row = 0; row < height; ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(masked.scanLine(row));
    for (int column = 0; column < width; ++column) {
      // The middle of the pixel, 0 to 1 across the sprite.
      const glm::vec2 local((static_cast<float>(column) + 0.5f) / static_cast<float>(width),
                            (static_cast<float>(row) + 0.5f) / static_cast<float>(height));
      const QRgb pixel = At(source, InTexture(pictureSprite, local));
      // A null mask counts as fully opaque, which also keeps At away from an empty image.
      const int opacity = cover.isNull() ? 255 : qAlpha(At(cover, InTexture(maskSprite, local)));
      // Adding 127 rounds to the nearest value: 200 * 127 = 25400 gives 100, where plain division
      // would give 99.
      pixels[column] = qRgba(qRed(pixel), qGreen(pixel), qBlue(pixel), (qAlpha(pixel) * opacity + 127) / 255);
    }
  }
  return masked;
}

QImage MaskedImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  const QStringList parts = id.split('/');
  // The addresses must come percent-encoded, as a bare slash in one would make more than six
  // parts.
  if (parts.size() != 6) {
    ReportError("A masked image was asked for without its look: " + id.toStdString());
    return {};
  }
  bool read = false;
  const auto argb = parts[0].toUInt(&read, 16);
  const bool grey = parts[1] == "1";
  const QImage picture = Read(parts[5], requestedSize);
  if (picture.isNull()) {
    // The image item reports the failure with its address; the icon then stays empty.
    return {};
  }
  // The mask is read to fit the size the picture came out at. It keeps its own shape, so it may be
  // smaller one way; Mask stretches it.
  const QImage mask = Read(parts[4], picture.size());
  // A missing mask is reported, but the picture is still shown, unmasked.
  if (mask.isNull()) {
    ReportError("The mask of a masked image cannot be read: " +
                QUrl::fromPercentEncoding(parts[4].toUtf8()).toStdString());
  }
  QImage masked = Mask(picture, mask, ReadSprite(parts[2]), ReadSprite(parts[3]));
  if (size) {
    *size = masked.size();
  }
  // A colour that does not parse as hexadecimal is replaced by white.
  return Recolour(std::move(masked), read ? QColor::fromRgba(argb) : QColor(Qt::white), grey);
}

}  // namespace Tavrin

/*
 * Serves a recoloured picture for an address that names the tint, the grey flag and the source
 * picture. requestImage splits the address at its first two slashes, reads the source, scaled down
 * or up to the asked size, and passes the result to Recolour, which works on the pixels. Nothing
 * is shared between calls.
 */
#include "engine/qt/recoloured_images.h"

#include <QImageReader>
#include <QUrl>

#include "base/report.h"

namespace Tavrin {

QImage Recolour(QImage picture, QColor tint, bool grey) {
  // This format keeps colour unmultiplied by alpha in 32 bits a pixel, so the rows below can be
  // read as QRgb and the tint's alpha changes opacity alone.
  picture = picture.convertToFormat(QImage::Format_ARGB32);
  const float red = static_cast<float>(tint.redF());
  const float green = static_cast<float>(tint.greenF());
  const float blue = static_cast<float>(tint.blueF());
  const float alpha = static_cast<float>(tint.alphaF());
  for (int row = 0; row < picture.height(); ++row) {
    auto* pixels = reinterpret_cast<QRgb*>(picture.scanLine(row));
    for (int column = 0; column < picture.width(); ++column) {
      const QRgb pixel = pixels[column];
      float r = static_cast<float>(qRed(pixel));
      float g = static_cast<float>(qGreen(pixel));
      float b = static_cast<float>(qBlue(pixel));
      if (grey) {
        const float light = 0.299f * r + 0.587f * g + 0.114f * b;
        r = g = b = light;
      }
      // Adding 0.5 before the cut to int rounds to the nearest: 100.7 becomes 101, not 100.
      pixels[column] = qRgba(static_cast<int>(r * red + 0.5f), static_cast<int>(g * green + 0.5f),
                             static_cast<int>(b * blue + 0.5f), static_cast<int>(qAlpha(pixel) * alpha + 0.5f));
    }
  }
  return picture;
}

QImage RecolouredImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  const auto tintEnd = id.indexOf('/');
  const auto greyEnd = tintEnd < 0 ? -1 : id.indexOf('/', tintEnd + 1);
  // Also true when the first slash is missing, as greyEnd is then -1.
  if (greyEnd < 0) {
    ReportError("A recoloured image was asked for without its look: " + id.toStdString());
    return {};
  }
  bool read = false;
  const auto argb = id.left(tintEnd).toUInt(&read, 16);
  const bool grey = id.mid(tintEnd + 1, greyEnd - tintEnd - 1) == "1";
  const auto address = QUrl(QUrl::fromPercentEncoding(id.mid(greyEnd + 1).toUtf8()));
  QImageReader reader(address.isLocalFile() ? address.toLocalFile() : address.toString());
  // As the image item does with a file of its own: the picture fits the asked size and keeps its shape.
  if (const auto natural = reader.size(); requestedSize.isValid() && natural.isValid()) {
    reader.setScaledSize(natural.scaled(requestedSize, Qt::KeepAspectRatio));
  }
  const auto picture = reader.read();
  if (picture.isNull()) {
    // The image item reports the failure with its address; the icon then stays empty.
    return {};
  }
  if (size) {
    *size = picture.size();
  }
  // Where the tint is not a hexadecimal number, white multiplies by 1 and leaves the colours as
  // they are.
  return Recolour(picture, read ? QColor::fromRgba(argb) : QColor(Qt::white), grey);
}

}  // namespace Tavrin

#include "engine/qt/shape_images.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "base/report.h"

namespace Tavrin {
namespace {

// The side of a corner in whole units: the radius, or the border where that is wider.
int Corner(const ShapeLook& look) {
  return std::max({1, static_cast<int>(std::ceil(look.Radius)), static_cast<int>(std::ceil(look.BorderWidth))});
}

}  // namespace

namespace {

// The box, without a lip, painted over the whole picture with its outer edge at `outer` in units, each unit `scale`
// pixels across and down.
void PaintBox(QImage& picture, const ShapeLook& look, QRectF outer, QSizeF scale) {
  const QSizeF box = outer.size();
  if (box.isEmpty()) {
    return;
  }
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.scale(scale.width(), scale.height());
  // As a rectangle item does, a radius larger than half the shorter side makes that side round.
  const double radius = std::clamp(look.Radius, 0.0, std::min(box.width(), box.height()) / 2.0);
  QPainterPath outline;
  outline.addRoundedRect(outer, radius, radius);
  const double border = std::clamp(look.BorderWidth, 0.0, std::min(box.width(), box.height()) / 2.0);
  if (border <= 0 || look.Border.alpha() == 0) {
    painter.fillPath(outline, look.Fill);
    return;
  }
  painter.fillPath(outline, look.Border);
  QPainterPath inside;
  const double insideRadius = std::max(0.0, radius - border);
  inside.addRoundedRect(outer.adjusted(border, border, -border, -border), insideRadius, insideRadius);
  // The fill takes the border's place inside, as a fill of no colour leaves a ring.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillPath(inside, look.Fill);
}

// The box and its margin, in units, painted at `pixels`.
QImage PaintScaled(const ShapeLook& look, QSizeF box, QSize pixels) {
  QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  if (box.isEmpty() || pixels.isEmpty()) {
    return picture;
  }
  const QSizeF scale(pixels.width() / (box.width() + 2), pixels.height() / (box.height() + 2));
  if (look.Lip.alpha() == 0) {
    PaintBox(picture, look, QRectF(1, 1, box.width(), box.height()), scale);
    return picture;
  }
  // Face and lip are painted apart and laid one over the other, as the two pictures would be drawn.
  const ShapeLook face{
      .Radius = look.Radius, .Fill = look.Fill, .Border = look.Border, .BorderWidth = look.BorderWidth};
  const ShapeLook lip{.Radius = look.Radius, .Fill = look.Lip, .Border = QColor(0, 0, 0, 0)};
  QImage lipLayer = picture;
  PaintBox(lipLayer, lip, QRectF(1, 1 + look.LipTop, box.width(), box.height() - look.LipTop), scale);
  QImage faceLayer = picture;
  PaintBox(faceLayer, face, QRectF(1, 1, box.width(), look.FaceHeight), scale);
  QPainter painter(&picture);
  painter.drawImage(0, 0, lipLayer);
  painter.drawImage(0, 0, faceLayer);
  return picture;
}

}  // namespace

QImage PaintShape(const ShapeLook& look, QSize box, QSize pixels) {
  return PaintScaled(look, QSizeF(box), pixels.isEmpty() ? box + QSize(2, 2) : pixels);
}

QImage PaintShapePart(const ShapeLook& look, ShapePart part, QSize box, int pixelHeight) {
  if (part == ShapePart::Whole) {
    return PaintShape(look, box);
  }
  const int height = pixelHeight > 0 ? pixelHeight : box.height() + 2;
  const double scale = height / static_cast<double>(box.height() + 2);
  const int corner = Corner(look);
  // Each end is its corner and a column of the middle, in its margin, in whole pixels; between the two ends lies one
  // more pixel of the middle alone, which the box is made wide enough to hold.
  const int end = std::max(1, static_cast<int>(std::ceil((corner + 2) * scale - 1e-6)));
  const double across = end / static_cast<double>(corner + 2);
  const QImage slices =
      PaintScaled(look, QSizeF(2 * corner + 2 + 1 / across, box.height()), QSize(2 * end + 1, height));
  switch (part) {
    case ShapePart::Left:
      return slices.copy(0, 0, end, height);
    case ShapePart::Middle:
      return slices.copy(end, 0, 1, height);
    default:
      return slices.copy(end + 1, 0, end, height);
  }
}

QImage ShapeImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  // The picture is made at the size its address names, whatever the item asks, since its slices are laid by it.
  static_cast<void>(requestedSize);
  QImage picture;
  {
    const std::scoped_lock lock(mutex);
    picture = kept.value(id);
  }
  if (picture.isNull()) {
    double pixelsAUnit = 1;
    picture = Paint(id, pixelsAUnit);
    // The budget counts each picture as at a pixel a unit, so that it keeps as many pictures whatever the window's
    // size, and those made smaller take less of the memory.
    const auto bytes = static_cast<qsizetype>(static_cast<double>(picture.sizeInBytes()) / pixelsAUnit);
    // A picture that would take much of the budget by itself is painted each time.
    if (!picture.isNull() && bytes <= KeptBytes / 8) {
      const std::scoped_lock lock(mutex);
      if (keptBytes + bytes > KeptBytes) {
        kept.clear();
        keptBytes = 0;
      }
      if (!kept.contains(id)) {
        kept.insert(id, picture);
        keptBytes += bytes;
      }
    }
  }
  if (size) {
    *size = picture.size();
  }
  return picture;
}

QImage ShapeImages::Paint(const QString& id, double& pixelsAUnit) {
  const auto parts = id.split('/');
  bool scaleRead = false;
  bool radiusRead = false;
  bool fillRead = false;
  bool borderRead = false;
  bool widthRead = false;
  const double scale = parts.value(0).toDouble(&scaleRead);
  ShapeLook look{
      .Radius = parts.value(1).toDouble(&radiusRead),
      .Fill = QColor::fromRgba(parts.value(2).toUInt(&fillRead, 16)),
      .Border = QColor::fromRgba(parts.value(3).toUInt(&borderRead, 16)),
      .BorderWidth = parts.value(4).toDouble(&widthRead),
  };
  const auto& partName = parts.value(5);
  const auto part = partName == "left"     ? ShapePart::Left
                    : partName == "middle" ? ShapePart::Middle
                    : partName == "right"  ? ShapePart::Right
                                           : ShapePart::Whole;
  const auto extent = parts.value(6).split('x');
  bool boxWidthRead = false;
  bool boxHeightRead = false;
  const QSize box(extent.value(0).toInt(&boxWidthRead), extent.value(1).toInt(&boxHeightRead));
  const bool partRead = part != ShapePart::Whole || partName == "whole";
  bool lipRead = parts.size() == 7;
  if (parts.size() == 10) {
    bool faceRead = false;
    bool topRead = false;
    bool colourRead = false;
    look.FaceHeight = parts.value(7).toInt(&faceRead);
    look.LipTop = parts.value(8).toInt(&topRead);
    look.Lip = QColor::fromRgba(parts.value(9).toUInt(&colourRead, 16));
    lipRead = faceRead && topRead && colourRead && look.FaceHeight >= 0 && look.FaceHeight <= box.height() &&
              look.LipTop >= 0 && look.LipTop <= box.height();
  }
  // From a quarter of a pixel a unit to four.
  if (!scaleRead || !(scale >= 0.25 && scale <= 4) || !lipRead || !radiusRead || !fillRead || !borderRead ||
      !widthRead || !partRead || !boxWidthRead || !boxHeightRead || box.width() < 0 || box.height() < 0 ||
      box.width() > 4096 || box.height() > 4096) {
    ReportError("A shape was asked for without its look: " + id.toStdString());
    return {};
  }
  // Whole pixels, each side at least as many as its units take at that scale.
  const auto pixels = [scale](int units) { return std::max(1, static_cast<int>(std::ceil(units * scale - 1e-6))); };
  const QSize units = box + QSize(2, 2);
  if (part == ShapePart::Whole) {
    const QSize made(pixels(units.width()), pixels(units.height()));
    pixelsAUnit = static_cast<double>(made.width()) * made.height() / (units.width() * units.height());
    return PaintShape(look, box, made);
  }
  // A slice takes its scale from the height alone, as its width is laid by the box's corner.
  const int height = pixels(units.height());
  pixelsAUnit = std::pow(static_cast<double>(height) / units.height(), 2);
  return PaintShapePart(look, part, box, height);
}

}  // namespace Tavrin

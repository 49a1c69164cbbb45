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

QImage PaintShape(const ShapeLook& look, QSize box) {
  QImage picture(box.width() + 2, box.height() + 2, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::transparent);
  if (box.isEmpty()) {
    return picture;
  }
  if (look.Lip.alpha() > 0) {
    const ShapeLook face{
        .Radius = look.Radius, .Fill = look.Fill, .Border = look.Border, .BorderWidth = look.BorderWidth};
    const ShapeLook lip{.Radius = look.Radius, .Fill = look.Lip, .Border = QColor(0, 0, 0, 0)};
    QPainter painter(&picture);
    painter.drawImage(0, look.LipTop, PaintShape(lip, QSize(box.width(), box.height() - look.LipTop)));
    painter.drawImage(0, 0, PaintShape(face, QSize(box.width(), look.FaceHeight)));
    return picture;
  }
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing);
  const QRectF outer(1, 1, box.width(), box.height());
  // As a rectangle item does, a radius larger than half the shorter side makes that side round.
  const double radius = std::clamp(look.Radius, 0.0, std::min(box.width(), box.height()) / 2.0);
  QPainterPath outline;
  outline.addRoundedRect(outer, radius, radius);
  const double border = std::clamp(look.BorderWidth, 0.0, std::min(box.width(), box.height()) / 2.0);
  if (border <= 0 || look.Border.alpha() == 0) {
    painter.fillPath(outline, look.Fill);
    return picture;
  }
  painter.fillPath(outline, look.Border);
  QPainterPath inside;
  const double insideRadius = std::max(0.0, radius - border);
  inside.addRoundedRect(outer.adjusted(border, border, -border, -border), insideRadius, insideRadius);
  // The fill takes the border's place inside, as a fill of no colour leaves a ring.
  painter.setCompositionMode(QPainter::CompositionMode_Source);
  painter.fillPath(inside, look.Fill);
  return picture;
}

QImage PaintShapePart(const ShapeLook& look, ShapePart part, QSize box) {
  if (part == ShapePart::Whole) {
    return PaintShape(look, box);
  }
  const int corner = Corner(look);
  const QImage slices = PaintShape(look, QSize(2 * corner + 2, box.height()));
  const int height = slices.height();
  switch (part) {
    case ShapePart::Left:
      return slices.copy(0, 0, corner + 2, height);
    case ShapePart::Middle:
      return slices.copy(corner + 1, 0, 1, height);
    default:
      return slices.copy(corner + 2, 0, corner + 2, height);
  }
}

QImage ShapeImages::requestImage(const QString& id, QSize* size, const QSize& requestedSize) {
  // The picture is made at its own size in canvas units, whatever the item asks, since its slices are laid by it.
  static_cast<void>(requestedSize);
  QImage picture;
  {
    const std::scoped_lock lock(mutex);
    picture = kept.value(id);
  }
  if (picture.isNull()) {
    picture = Paint(id);
    // A picture that would take much of the budget by itself is painted each time.
    if (!picture.isNull() && picture.sizeInBytes() <= KeptBytes / 8) {
      const std::scoped_lock lock(mutex);
      if (keptBytes + picture.sizeInBytes() > KeptBytes) {
        kept.clear();
        keptBytes = 0;
      }
      if (!kept.contains(id)) {
        kept.insert(id, picture);
        keptBytes += picture.sizeInBytes();
      }
    }
  }
  if (size) {
    *size = picture.size();
  }
  return picture;
}

QImage ShapeImages::Paint(const QString& id) {
  const auto parts = id.split('/');
  bool radiusRead = false;
  bool fillRead = false;
  bool borderRead = false;
  bool widthRead = false;
  ShapeLook look{
      .Radius = parts.value(0).toDouble(&radiusRead),
      .Fill = QColor::fromRgba(parts.value(1).toUInt(&fillRead, 16)),
      .Border = QColor::fromRgba(parts.value(2).toUInt(&borderRead, 16)),
      .BorderWidth = parts.value(3).toDouble(&widthRead),
  };
  const auto& partName = parts.value(4);
  const auto part = partName == "left"     ? ShapePart::Left
                    : partName == "middle" ? ShapePart::Middle
                    : partName == "right"  ? ShapePart::Right
                                           : ShapePart::Whole;
  const auto extent = parts.value(5).split('x');
  bool boxWidthRead = false;
  bool boxHeightRead = false;
  const QSize box(extent.value(0).toInt(&boxWidthRead), extent.value(1).toInt(&boxHeightRead));
  const bool partRead = part != ShapePart::Whole || partName == "whole";
  bool lipRead = parts.size() == 6;
  if (parts.size() == 9) {
    bool faceRead = false;
    bool topRead = false;
    bool colourRead = false;
    look.FaceHeight = parts.value(6).toInt(&faceRead);
    look.LipTop = parts.value(7).toInt(&topRead);
    look.Lip = QColor::fromRgba(parts.value(8).toUInt(&colourRead, 16));
    lipRead = faceRead && topRead && colourRead && look.FaceHeight >= 0 && look.FaceHeight <= box.height() &&
              look.LipTop >= 0 && look.LipTop <= box.height();
  }
  if (!lipRead || !radiusRead || !fillRead || !borderRead || !widthRead || !partRead || !boxWidthRead ||
      !boxHeightRead || box.width() < 0 || box.height() < 0 || box.width() > 4096 || box.height() > 4096) {
    ReportError("A shape was asked for without its look: " + id.toStdString());
    return {};
  }
  return PaintShapePart(look, part, box);
}

}  // namespace Tavrin

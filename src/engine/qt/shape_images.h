// Rounded boxes and discs painted into pictures, so that the interface draws its shapes as it draws its icons: from
// Qt's shared texture atlas, in batches that merge with the icons beside them whatever the transform above them,
// rather than as smoothed geometry, which Qt draws apart under any scale or turn.
//   image://shape/<pixels a unit>/<radius>/<fill AARRGGBB>/<border AARRGGBB>/<border width>/<part>/<width>x<height>
//   image://shape/<...as above...>/<face height>/<lip top>/<lip AARRGGBB>
// The part is "whole", the box as it is, or "left", "middle" and "right": the slices of a box that stretches in width,
// a corner and one column of the box's middle each side, and that middle column alone. Each picture holds its part
// of the box in a clear margin of one unit, which smooths even a straight edge when the box is turned. The longer form
// is a raised control's face on its lip: the face is a box of that look, as wide and the given height high, from the
// top; the lip, a box of the same width and corners in the lip's colour, from the lip's top down to the bottom, lies
// under it. Both are one picture, drawn once. The lengths are in canvas units; the picture is painted in the window's
// pixels, as many to a unit as the address's first number says, so that the look and its size come in one address.
#pragma once

#include <mutex>

#include <QHash>
#include <QQuickImageProvider>

namespace Tavrin {

// Each picture is painted once and kept, up to a budget, for the next item that asks for it: a screen that opens again
// asks for all of its boxes again, and painting them made its first frame half as long again as a mine's.
class ShapeImages final : public QQuickImageProvider {
 public:
  static constexpr const char* Name = "shape";
  // Past this many bytes of kept pictures, counted as if made at a pixel a unit, those kept are let go and the keeping
  // starts over.
  static constexpr qsizetype KeptBytes = 8 * 1024 * 1024;

  ShapeImages() : QQuickImageProvider(QQuickImageProvider::Image) {}

  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  // Also tells how many pixels the picture has for each square unit of the box.
  static QImage Paint(const QString& id, double& pixelsAUnit);

  // Qt may ask from its image reader's thread.
  std::mutex mutex;
  QHash<QString, QImage> kept;
  qsizetype keptBytes = 0;
};

struct ShapeLook {
  double Radius = 0;
  QColor Fill;
  QColor Border;
  double BorderWidth = 0;
  // A lip of no colour is none; otherwise the face takes FaceHeight from the top, and the lip the rest from LipTop.
  QColor Lip = QColor(0, 0, 0, 0);
  int FaceHeight = 0;
  int LipTop = 0;
};

enum class ShapePart { Whole, Left, Middle, Right };

// The box, painted as a rectangle item draws it, with its border inside its edge, in a clear margin of one unit; with a
// lip, the face painted over the lip, as the two drawn one over the other. The picture is `pixels` large, the box and
// its margin stretched to fill it, or a pixel a unit when none are given.
QImage PaintShape(const ShapeLook& look, QSize box, QSize pixels = {});
// A part of a box of that look and size, `pixelHeight` pixels high with its margin (a pixel a unit when none is given),
// as many across a unit as down; the slices are those of a box just wide enough for its two corners and a pixel
// between them.
QImage PaintShapePart(const ShapeLook& look, ShapePart part, QSize box, int pixelHeight = 0);

}  // namespace Tavrin

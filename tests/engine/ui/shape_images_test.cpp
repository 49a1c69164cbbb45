/*
 * Checks painted rounded boxes by comparing pictures pixel by pixel: a stretched box laid from
 * slices against the whole box, a face with its lip against two pictures drawn in turn, and a
 * picture made small against one shrunk. Box sizes are in units, while pictures are in pixels and
 * hold a clear margin one unit wide on each side, so at one pixel a unit a box's own corner is at
 * pixel (1, 1). The later tests ask ShapeImages for the same pictures by address, and check that
 * it gives what PaintShape paints, reports refused addresses and keeps pictures within a budget.
 */
#include "engine/qt/shape_images.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <utility>

#include <QImage>
#include <QPainter>
#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin {
namespace {

// Takes the worst channel and not a sum, so a limit of 1 lets every channel, alpha included, be
// off by one step at once.
int Difference(QRgb a, QRgb b) {
  return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b)),
                   std::abs(qAlpha(a) - qAlpha(b))});
}

// The largest difference of a channel between two pictures of one size.
int LargestDifference(const QImage& a, const QImage& b) {
  // The loops run over the first picture's size alone: a smaller second one would be read outside
  // its edge, and an empty first one gives 0, which passes any limit. Assert sizes first where
  // they are in doubt.
  int largest = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      largest = std::max(largest, Difference(a.pixel(x, y), b.pixel(x, y)));
    }
  }
  return largest;
}

// A stretched box as its item lays its three slices, each in its clear margin, the middle repeated.
QImage Laid(const ShapeLook& look, int width, int height) {
  // The width is passed as 0 because a slice does not depend on how wide the box is stretched.
  const QImage left = PaintShapePart(look, ShapePart::Left, {0, height});
  const QImage middle = PaintShapePart(look, ShapePart::Middle, {0, height});
  const QImage right = PaintShapePart(look, ShapePart::Right, {0, height});
  QImage laid(width + 2, height + 2, QImage::Format_ARGB32_Premultiplied);
  laid.fill(Qt::transparent);
  QPainter painter(&laid);
  painter.drawImage(0, 0, left);
  // Steps one pixel at a time, so it relies on the middle being a single column. With radius 20
  // each end is 22 wide (margin, corner, one column of the middle): a box of 88 is laid 90 wide
  // and takes 46 middles, from x = 22 to 67.
  for (int x = left.width(); x < width + 2 - right.width(); ++x) {
    painter.drawImage(x, 0, middle);
  }
  painter.drawImage(width + 2 - right.width(), 0, right);
  painter.end();
  return laid;
}

TEST(ShapePictures, SlicedAndLaidOutLookAsTheWholeBoxAtEveryWidth) {
  const ShapeLook pill{.Radius = 20, .Fill = QColor("#24384a"), .Border = QColor("#1a2936"), .BorderWidth = 2};
  // The fill is partly transparent, so slices that overlapped would be blended twice and show as a
  // denser column.
  const ShapeLook card{.Radius = 14, .Fill = QColor(255, 248, 234, 235)};
  const ShapeLook lipped{
      .Radius = 20, .Fill = QColor("#3aa757"), .Lip = QColor("#2b7d41"), .FaceHeight = 76, .LipTop = 8};
  for (const auto& [look, height] : {std::pair(pill, 40), std::pair(card, 72), std::pair(lipped, 84)}) {
    // The first width leaves no room for a middle: for radius 20 it is 42, laid 44 wide, which the
    // two ends of 22 fill exactly.
    for (const int width : {2 * static_cast<int>(look.Radius) + 2, 88, 131}) {
      const QImage whole = PaintShape(look, {width, height});
      EXPECT_LE(LargestDifference(Laid(look, width, height), whole), 1) << width << " x " << height;
    }
  }
}

TEST(ShapePictures, HaveAClearMarginAndABorderInsideTheirEdge) {
  // The radius is half the side, so the box is a circle and its transparent fill leaves only the
  // border.
  const ShapeLook ring{.Radius = 52, .Fill = Qt::transparent, .Border = QColor("#3aa757"), .BorderWidth = 6};
  const QImage picture = PaintShape(ring, {104, 104});
  ASSERT_EQ(picture.size(), QSize(106, 106));
  EXPECT_EQ(qAlpha(picture.pixel(0, 53)), 0) << "the margin";
  // Pixel 4 lies three to four units inside the box's edge at x = 1, well within a border of 6
  // that grows inwards.
  EXPECT_EQ(picture.pixel(4, 53), QColor("#3aa757").rgba()) << "the border";
  EXPECT_EQ(qAlpha(picture.pixel(53, 53)), 0) << "a ring's middle";
  EXPECT_EQ(qAlpha(picture.pixel(3, 3)), 0) << "outside the round corner";

  const ShapeLook square{.Fill = QColor("#e2503c")};
  const QImage box = PaintShape(square, {10, 6});
  EXPECT_EQ(box.pixel(1, 1), QColor("#e2503c").rgba()) << "a box without radius is square to its corner";
}

// A raised control's face on its lip, one picture, looks as the two pictures of lip and face drawn one over the other:
// a button's lip shows below its face, a pin's at the sides of its rounder bottom.
TEST(ShapePictures, OfAFaceOnItsLipLookAsTheFaceDrawnOverTheLip) {
  const QColor lipColour("#d9c7a5");
  struct Case {
    ShapeLook Face;
    QSize Box;
    int FaceHeight;
    int LipTop;
    // A point in the picture, margin included, where the lip must show past the face.
    QPoint Lip;
  };
  const ShapeLook button{.Radius = 22, .Fill = QColor("#fff8ea"), .Border = QColor("#3aa757"), .BorderWidth = 3};
  const ShapeLook pin{.Radius = 52, .Fill = QColor("#fff8ea")};
  // The button's face ends at picture row 76, so row 83 is lip. The pin's face is as high as its
  // box, so its lip can show only at the sides: the centre of pixel (14, 88) is about 55 units
  // from the centre of the face's lower left corner, beyond the radius of 52.
  for (const auto& [face, box, faceHeight, lipTop, lip] :
       {Case{button, {150, 84}, 76, 8, {75, 83}}, Case{pin, {104, 100}, 100, 20, {14, 88}}}) {
    ShapeLook lipped = face;
    lipped.Lip = lipColour;
    lipped.FaceHeight = faceHeight;
    lipped.LipTop = lipTop;
    const QImage picture = PaintShape(lipped, box);
    ASSERT_EQ(picture.size(), box + QSize(2, 2));

    QImage apart(picture.size(), QImage::Format_ARGB32_Premultiplied);
    apart.fill(Qt::transparent);
    QPainter painter(&apart);
    // Both pictures bring their own margin, so moving this one down by lipTop alone puts the lip
    // where the joined picture has it. It must be drawn before the face, which covers most of it.
    painter.drawImage(0, lipTop,
                      PaintShape({.Radius = face.Radius, .Fill = lipColour}, {box.width(), box.height() - lipTop}));
    painter.drawImage(0, 0, PaintShape(face, {box.width(), faceHeight}));
    painter.end();
    EXPECT_LE(LargestDifference(picture, apart), 1) << faceHeight << " over " << lipTop;
    EXPECT_EQ(picture.pixel(box.width() / 2, 30), QColor("#fff8ea").rgba()) << "the face";
    EXPECT_EQ(picture.pixel(lip), lipColour.rgba()) << "the lip";
  }
}

TEST(ShapePictures, AreAskedForByTheirLookAndARefusedAddressIsReported) {
  Testing::ReportedErrors errors;
  ShapeImages images;
  QSize size;
  // The address gives pixels a unit, radius, fill, border colour, border width, part and box size.
  // A lip adds three more fields: face height, lip top and lip colour.
  const QImage left = images.requestImage("1/20/ff24384a/ff1a2936/2/left/0x40", &size, QSize(500, 500));
  EXPECT_EQ(size, QSize(22, 42)) << "the corner and a column of the middle, in a margin, whatever size is asked";
  EXPECT_EQ(left.size(), size);
  EXPECT_EQ(images.requestImage("0.5/20/ff24384a/ff1a2936/2/left/0x40", &size, {}).size(), QSize(11, 21))
      << "at half a pixel a unit, as many pixels across a unit as down";
  EXPECT_EQ(images.requestImage("1/20/ff24384a/00000000/0/whole/88x40", &size, {}).size(), QSize(90, 42));
  // The picture of 90 by 42 units, margin included, comes to 60 by 28 pixels at two thirds.
  EXPECT_EQ(images.requestImage("0.6666666666666666/20/ff24384a/00000000/0/whole/88x40", &size, {}).size(),
            QSize(60, 28));
  const QImage lipped = images.requestImage("1/20/ff3aa757/00000000/0/whole/88x48/40/8/ff2b7d41", &size, {});
  EXPECT_EQ(lipped, PaintShape({.Radius = 20,
                                .Fill = QColor::fromRgba(0xff3aa757),
                                .Border = QColor::fromRgba(0),
                                .Lip = QColor::fromRgba(0xff2b7d41),
                                .FaceHeight = 40,
                                .LipTop = 8},
                               {88, 48}));
  // Taken before the refused addresses, so that the count at the end is theirs alone.
  EXPECT_THAT(errors.Take(), testing::IsEmpty());

  // In order: no part or size, an unknown part, a radius that is no number, too wide a box, a lip
  // starting below the box, a lip without its colour, no scale, a scale of zero and one too large.
  for (const char* refused :
       {"1/20/ff24384a/ff1a2936/2", "1/20/ff24384a/ff1a2936/2/sideways/0x40", "1/x/ff24384a/ff1a2936/2/whole/8x4",
        "1/20/ff24384a/ff1a2936/2/whole/99999x40", "1/20/ff3aa757/00000000/0/whole/88x48/40/60/ff2b7d41",
        "1/20/ff3aa757/00000000/0/whole/88x48/40/8", "20/ff24384a/ff1a2936/2/whole/8x4",
        "0/20/ff24384a/ff1a2936/2/whole/8x4", "12/20/ff24384a/ff1a2936/2/whole/8x4"}) {
    EXPECT_TRUE(images.requestImage(refused, &size, {}).isNull()) << refused;
  }
  // One report for each address above; the number must follow the list when it changes.
  EXPECT_EQ(errors.Take().size(), 9U);
}

// A picture made at the window's pixels, smaller than the box's units, looks as the picture at a pixel a unit shrunk to
// that size. Its slices are the parts of the whole box made as many pixels across a unit: corners, border and lip
// where they were. The boxes are six ends wide, so that such a whole box is whole pixels wide.
TEST(ShapePictures, MadeAtFewerPixelsThanUnitsLookAsTheBoxShrunk) {
  const ShapeLook pill{.Radius = 20, .Fill = QColor("#24384a"), .Border = QColor("#1a2936"), .BorderWidth = 2};
  const ShapeLook lipped{.Radius = 22,
                         .Fill = QColor("#fff8ea"),
                         .Border = QColor("#3aa757"),
                         .BorderWidth = 3,
                         .Lip = QColor("#d9c7a5"),
                         .FaceHeight = 76,
                         .LipTop = 8};
  for (const auto& [look, box] : {std::pair(pill, QSize(130, 40)), std::pair(lipped, QSize(142, 84))}) {
    for (const double scale : {2.0 / 3, 0.5}) {
      // Rounded up to whole pixels: the second box is 86 units high with its margin, which at two
      // thirds is 57.33 and gives 58.
      const QSize pixels(static_cast<int>(std::ceil((box.width() + 2) * scale)),
                         static_cast<int>(std::ceil((box.height() + 2) * scale)));
      const QImage made = PaintShape(look, box, pixels);
      ASSERT_EQ(made.size(), pixels);
      const QImage shrunk = PaintShape(look, box).scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
      // The mean is compared here, not the largest difference, since single pixels on smoothed
      // edges may differ more between painting small and shrinking.
      double total = 0;
      for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
          total += Difference(made.pixel(x, y), shrunk.pixel(x, y));
        }
      }
      EXPECT_LT(total / (pixels.width() * pixels.height()), 3) << scale << " of " << box.width();
      EXPECT_EQ(made.pixel(pixels.width() / 2, pixels.height() / 4), look.Fill.rgba()) << "the face";

      // The last argument is the picture's height in pixels; the slice's width in pixels follows
      // from it.
      const QImage left = PaintShapePart(look, ShapePart::Left, {0, box.height()}, pixels.height());
      const QImage middle = PaintShapePart(look, ShapePart::Middle, {0, box.height()}, pixels.height());
      const QImage right = PaintShapePart(look, ShapePart::Right, {0, box.height()}, pixels.height());
      ASSERT_EQ(left.height(), pixels.height());
      ASSERT_EQ(right.size(), left.size());
      ASSERT_EQ(middle.size(), QSize(1, pixels.height()));
      // An end of 22 units is 14.67 pixels at two thirds, but a slice has whole pixels. The box of
      // 130 is 132 units with its margin, six ends of 22, so painting it six slices wide gives it
      // the slice's own scale across, and the columns can be compared directly.
      const QImage across = PaintShape(look, box, QSize(6 * left.width(), pixels.height()));
      EXPECT_LE(LargestDifference(left, across.copy(0, 0, left.width(), pixels.height())), 1) << scale;
      EXPECT_LE(
          LargestDifference(right, across.copy(across.width() - right.width(), 0, right.width(), pixels.height())), 1)
          << scale;
      EXPECT_LE(LargestDifference(middle, across.copy(across.width() / 2, 0, 1, pixels.height())), 1) << scale;
    }
  }
}

TEST(ShapePictures, AskedForAgainAreTheKeptPictureOfTheirOwnAddress) {
  ShapeImages images;
  QSize size;
  const ShapeLook look{.Radius = 20, .Fill = QColor::fromRgba(0xff24384a)};
  const QImage narrow = images.requestImage("1/20/ff24384a/00000000/0/whole/88x40", &size, {});
  const QImage wide = images.requestImage("1/20/ff24384a/00000000/0/whole/120x40", &size, {});
  const QImage fewer = images.requestImage("0.6666666666666666/20/ff24384a/00000000/0/whole/88x40", &size, {});
  EXPECT_EQ(fewer, PaintShape(look, {88, 40}, {60, 28})) << "another picture at another scale";
  const QImage again = images.requestImage("1/20/ff24384a/00000000/0/whole/88x40", &size, {});
  EXPECT_EQ(size, QSize(90, 42)) << "the size of the picture kept, not of the one asked for last";
  // Copies of a QImage share their key until one is changed, while a picture painted anew gets
  // another key even if its pixels are equal. This tells a kept picture from a repainted one.
  EXPECT_EQ(again.cacheKey(), narrow.cacheKey()) << "painted once";
  EXPECT_EQ(again, PaintShape(look, {88, 40}));
  EXPECT_EQ(wide, PaintShape(look, {120, 40}));
}

// The budget counts pictures as at a pixel a unit: made at half the pixels, as many are kept as at full size, in a
// quarter of the memory.
TEST(ShapePictures, KeptWithinTheirBudgetAsManyAtFewerPixels) {
  ShapeImages images;
  QSize size;
  const auto ask = [&images, &size](int width) {
    return images.requestImage(QString("0.5/20/ff24384a/00000000/0/whole/%1x400").arg(width), &size, {});
  };
  const QImage first = ask(400);
  // 402 units each way with the margin, at half a pixel a unit.
  ASSERT_EQ(first.size(), QSize(201, 201));
  // Twelve boxes of 400 units by 402 to 411 fit in the budget at a pixel a unit; a thirteenth does not.
  for (int width = 401; width < 412; ++width) {
    ask(width);
  }
  // Asking for a kept picture must not count against the budget again, or this line would itself
  // start the keeping over.
  EXPECT_EQ(ask(400).cacheKey(), first.cacheKey()) << "twelve kept";
  // The budget must lie between the twelve widths from 400 to 411 and these with 412 added;
  // changing it means choosing other widths here.
  ask(412);
  EXPECT_NE(ask(400).cacheKey(), first.cacheKey()) << "the thirteenth started the keeping over";
}

}  // namespace
}  // namespace Tavrin

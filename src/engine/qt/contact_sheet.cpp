/*
 * Lays pictures out in a nearly square grid, draws each with its caption below, and saves the
 * sheet as one image file. The first picture sets the cell size for all. An empty list returns
 * false before any application is made.
 */
#include "engine/qt/contact_sheet.h"

#include <cmath>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

namespace Tavrin {
namespace {

constexpr int CaptionHeight = 36;
constexpr int Gap = 6;

void DrawCell(QPainter& painter, const CaptionedPicture& picture, const QRect& cell) {
  const Picture& image = picture.Image;
  // This QImage wraps the picture's bytes without copying them, so they must outlive the drawing.
  painter.drawImage(cell.topLeft(),
                    QImage(image.Bytes.data(), image.Size.x, image.Size.y, QImage::Format_RGBA8888_Premultiplied));
  painter.drawText(cell, Qt::AlignHCenter | Qt::AlignBottom, QString::fromStdString(picture.Caption));
}

}  // namespace

bool SaveContactSheet(const std::vector<CaptionedPicture>& pictures, const std::filesystem::path& file) {
  if (pictures.empty()) {
    return false;
  }

  // Text cannot be drawn without an application, but that needs no display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  int argumentCount = 1;
  std::string programName = "contact-sheet";
  char* arguments = programName.data();
  // Qt keeps references to the count and the arguments, so these locals must outlive the
  // application.
  const QGuiApplication application(argumentCount, &arguments);

  const int count = static_cast<int>(pictures.size());
  // Seven pictures give 3 columns, as the root 2.65 is rounded up, and (7 + 2) / 3 = 3 rows.
  const int columns = static_cast<int>(std::ceil(std::sqrt(count)));
  const int rows = (count + columns - 1) / columns;
  const QSize cell(pictures.front().Image.Size.x, pictures.front().Image.Size.y + CaptionHeight);
  const QSize step = cell + QSize(Gap, Gap);

  QImage sheet(columns * step.width() + Gap, rows * step.height() + Gap, QImage::Format_RGB32);
  sheet.fill(QColor(0xfff8ea));
  QPainter painter(&sheet);
  painter.setFont(QFont("Lato", 10));
  for (int index = 0; index < count; ++index) {
    const QPoint corner(index % columns * step.width() + Gap, index / columns * step.height() + Gap);
    DrawCell(painter, pictures[index], QRect(corner, cell));
  }
  // The painter lets go of the sheet before it is saved.
  painter.end();
  return sheet.save(QString::fromStdString(file.string()));
}

}  // namespace Tavrin

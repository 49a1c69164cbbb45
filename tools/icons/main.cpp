// lumex-icons FOLDER SHEET.png [NAME-PREFIX ...]
// Draws the icons of a folder, or those whose names start as asked, on one sheet at the size the interface shows them,
// each over a card and over the tray, so that an outline or a fill that fades into either shows; and names every icon
// that cannot be read.
#include <algorithm>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <fmt/format.h>

#include "engine/qt/contact_sheet.h"

namespace Tavrin {
namespace {

constexpr int IconSide = 96;
constexpr int Margin = 8;
const QColor Card(0xfff8ea);
const QColor Tray(0x24384a);

std::vector<std::filesystem::path> ChooseIcons(const std::filesystem::path& folder,
                                               std::span<const std::string> wishes) {
  std::vector<std::filesystem::path> icons;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
    const std::string name = entry.path().stem().string();
    if (entry.path().extension() == ".svg" &&
        (wishes.empty() ||
         std::ranges::any_of(wishes, [&](const std::string& wish) { return name.starts_with(wish); }))) {
      icons.push_back(entry.path());
    }
  }
  std::ranges::sort(icons);
  return icons;
}

// The icon drawn twice side by side, on the card's colour and on the tray's; none when it cannot be read.
std::optional<Picture> DrawIcon(const std::filesystem::path& file) {
  QSvgRenderer renderer(QString::fromStdString(file.string()));
  if (!renderer.isValid()) {
    return std::nullopt;
  }
  const int half = IconSide + 2 * Margin;
  QImage image(2 * half, half, QImage::Format_RGBA8888_Premultiplied);
  QPainter painter(&image);
  painter.fillRect(0, 0, half, half, Card);
  painter.fillRect(half, 0, half, half, Tray);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const int left : {0, half}) {
    renderer.render(&painter, QRectF(left + Margin, Margin, IconSide, IconSide));
  }
  painter.end();
  Picture picture{.Size = {image.width(), image.height()}};
  picture.Bytes.assign(image.constBits(), image.constBits() + image.sizeInBytes());
  return picture;
}

int DrawSheet(std::span<const std::string> arguments) {
  if (arguments.size() < 2) {
    fmt::print(stderr, "Usage: lumex-icons FOLDER SHEET.png [NAME-PREFIX ...]\n");
    return 2;
  }
  std::vector<CaptionedPicture> pictures;
  bool allRead = true;
  for (const std::filesystem::path& file : ChooseIcons(arguments[0], arguments.subspan(2))) {
    if (std::optional<Picture> picture = DrawIcon(file)) {
      pictures.push_back({std::move(*picture), file.stem().string()});
    } else {
      fmt::print(stderr, "{}: not a drawable SVG\n", file.string());
      allRead = false;
    }
  }
  if (!SaveContactSheet(pictures, arguments[1])) {
    fmt::print(stderr, "No sheet was written to {}\n", arguments[1]);
    return 1;
  }
  return allRead ? 0 : 1;
}

}  // namespace
}  // namespace Tavrin

int main(int count, char** arguments) {
  return Tavrin::DrawSheet(std::vector<std::string>(arguments + 1, arguments + count));
}

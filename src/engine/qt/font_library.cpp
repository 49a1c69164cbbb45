/*
 * Keeps an ordered list of named fallback fonts and mirrors it into Qt's substitutions for one
 * family. Each change to the list ends in Apply, which rebuilds the substitutions from scratch.
 */
#include "engine/qt/font_library.h"

#include <algorithm>
#include <stdexcept>

#include <QFont>
#include <QFontDatabase>

#include "engine/qt/qt_font_face.h"

namespace Tavrin {

std::vector<std::string> QtFontLibrary::FallbackFonts() const {
  std::vector<std::string> names;
  for (const Entry& entry : entries) {
    names.push_back(entry.Name);
  }
  return names;
}

void QtFontLibrary::RemoveFallbackFont(std::string_view name) {
  std::erase_if(entries, [name](const Entry& entry) { return entry.Name == name; });
  Apply();
}

void QtFontLibrary::AppendFallbackFont(std::string name, const std::filesystem::path& file) {
  const int id = QFontDatabase::addApplicationFont(QString::fromStdString(file.string()));
  // Qt answers -1 for a file it cannot load. Throwing here leaves the list and the substitutions
  // as they were.
  if (id < 0) {
    throw std::runtime_error("The file " + file.string() + " holds no font");
  }
  entries.push_back({std::move(name), QFontDatabase::applicationFontFamilies(id)});
  Apply();
}

std::shared_ptr<const IFontFace> QtFontLibrary::DefaultFace() const {
  if (!defaultFace) {
    constexpr int BodyTextPixelSize = 30;
    defaultFace = std::make_shared<QtFontFace>(family, BodyTextPixelSize);
  }
  return defaultFace;
}

void QtFontLibrary::Apply() const {
  const QString main = QString::fromStdString(family);
  // insertSubstitutions adds to what is already there, so without this a removed font would stay
  // and the order would be lost.
  QFont::removeSubstitutions(main);
  QStringList families;
  for (const Entry& entry : entries) {
    families += entry.Families;
  }
  QFont::insertSubstitutions(main, families);
}

}  // namespace Tavrin

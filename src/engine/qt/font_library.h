// The fallback fonts over Qt: each font file joins the application's fonts, and its families are substituted, in the
// list's order, for characters that the labels' family lacks.
#pragma once

#include <QStringList>

#include "engine/ui/fonts.h"

namespace Tavrin {

class QtFontLibrary final : public IFontLibrary {
 public:
  explicit QtFontLibrary(std::string family) : family(std::move(family)) {}

  std::vector<std::string> FallbackFonts() const override;
  void RemoveFallbackFont(std::string_view name) override;
  void AppendFallbackFont(std::string name, const std::filesystem::path& file) override;
  // The labels' family at the size of the interface's body text, made on first use.
  std::shared_ptr<const IFontFace> DefaultFace() const override;

 private:
  void Apply() const;

  struct Entry {
    std::string Name;
    QStringList Families;
  };

  std::string family;
  std::vector<Entry> entries;
  mutable std::shared_ptr<const IFontFace> defaultFace;
};

}  // namespace Tavrin

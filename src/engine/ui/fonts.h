// The text engine's fallback fonts: the list it consults, in order, for a character that the label's own font lacks.
// Fonts for other scripts are large, so they join the list at run time, as the player's language needs them.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_face.h"

namespace Tavrin {

class IFontLibrary {
 public:
  virtual ~IFontLibrary() = default;

  // The names of the fallback fonts, in the order they are consulted.
  virtual std::vector<std::string> FallbackFonts() const = 0;
  virtual void RemoveFallbackFont(std::string_view name) = 0;
  // Reads the font file and appends it under the name; throws when the file holds no font.
  virtual void AppendFallbackFont(std::string name, const std::filesystem::path& file) = 0;
  // The face that labels draw with unless they name another; none where nothing draws text.
  virtual std::shared_ptr<const IFontFace> DefaultFace() const = 0;
};

// The list alone, for a game without a window: a file is only checked to exist.
class FontList final : public IFontLibrary {
 public:
  explicit FontList(std::vector<std::string> builtIn = {}) : names(std::move(builtIn)) {}

  std::vector<std::string> FallbackFonts() const override { return names; }
  void RemoveFallbackFont(std::string_view name) override;
  void AppendFallbackFont(std::string name, const std::filesystem::path& file) override;
  std::shared_ptr<const IFontFace> DefaultFace() const override { return nullptr; }

 private:
  std::vector<std::string> names;
};

}  // namespace Tavrin

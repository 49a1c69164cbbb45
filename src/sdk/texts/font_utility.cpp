/*
 * Keeps one fallback font for the whole process, resolved on first use from the library given to
 * SetFonts, and swaps it in for a face that lacks a character of a text.
 */
#include "sdk/texts/font_utility.h"

#include "base/strings.h"
#include "sdk/core/log.h"

namespace Ombrel::FontUtility {

namespace {

struct Fallback {
  const Tavrin::IFontLibrary* Fonts = nullptr;
  std::shared_ptr<const Tavrin::IFontFace> Font;
  // Tells a null face already looked up or set from one not asked for yet, so the library is asked
  // at most once per SetFonts call.
  bool Read = false;
};

Fallback& State() {
  static Fallback fallback;
  return fallback;
}

bool IsSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

}  // namespace

std::shared_ptr<const Tavrin::IFontFace> DefaultFont() {
  Fallback& state = State();
  if (!state.Read) {
    state.Read = true;
    state.Font = state.Fonts ? state.Fonts->DefaultFace() : nullptr;
  }
  return state.Font;
}

void SetDefaultFont(std::shared_ptr<const Tavrin::IFontFace> font) {
  State().Font = std::move(font);
  State().Read = true;
}

void SetFonts(const Tavrin::IFontLibrary* fonts) {
  // Clears Read with the rest, so the next DefaultFont call asks the new library, which is not
  // owned and must still exist then.
  State() = Fallback{.Fonts = fonts};
}

bool FontHasCharacter(const Tavrin::IFontFace& font, char32_t character) {
  switch (character) {
    case U'\t':
    case U'\n':
    case U'\r':
    case U'\x7F':
    case U'\u00A0':
    case U'\u2019':
      return true;
    default:
      return font.HasCharacter(character);
  }
}

std::shared_ptr<const Tavrin::IFontFace> ValidateText(const std::shared_ptr<const Tavrin::IFontFace>& font,
                                                      std::string_view text) {
  for (const char16_t unit : Tavrin::ToUtf16(text)) {
    // U+1F600 arrives as the units D83D and DE00; both are skipped, as half a pair names no
    // character.
    if (!IsSurrogate(unit) && !FontHasCharacter(*font, unit)) {
      Log::WarningFormat("Unsupported character {0} ({1}) in text \"{2}\"", Tavrin::ToUtf8(std::u16string(1, unit)),
                         static_cast<std::uint32_t>(unit), text);
      return DefaultFont();
    }
  }
  return font;
}

}  // namespace Ombrel::FontUtility

// Whether a font can show a text, and the font to fall back on when it cannot: the text engine's default face, or one
// set in its place. The localisation service and the labels' layout ask it whenever a text or language changes.
#pragma once

#include <memory>
#include <string_view>

#include "engine/ui/font_face.h"
#include "engine/ui/fonts.h"

namespace Ombrel::FontUtility {

// On first read the default face of the fonts set below, none without them; afterwards the font stored.
std::shared_ptr<const Tavrin::IFontFace> DefaultFont();
void SetDefaultFont(std::shared_ptr<const Tavrin::IFontFace> font);
// Where the default font comes from; forgets the one stored.
void SetFonts(const Tavrin::IFontLibrary* fonts);

// Tabs, line breaks, the delete and no-break space characters and the right single quotation mark pass with any font.
bool FontHasCharacter(const Tavrin::IFontFace& font, char32_t character);
// The font when it has every character of the text, else the default font, with a warning naming the first character
// missing. Characters outside the basic plane are not tested.
std::shared_ptr<const Tavrin::IFontFace> ValidateText(const std::shared_ptr<const Tavrin::IFontFace>& font,
                                                      std::string_view text);

}  // namespace Ombrel::FontUtility

// A font face over Qt's raw fonts: a family at a pixel size, measured glyph by glyph as Qt would draw it. Qt draws any
// size, so it is a dynamic font; the style that callers pass is the label's, which the family's face already has.
#pragma once

#include <QRawFont>

#include "engine/ui/font_face.h"

namespace Tavrin {

class QtFontFace final : public IFontFace {
 public:
  QtFontFace(std::string family, int pixelSize);

  std::string Name() const override { return family; }
  bool IsDynamic() const override { return true; }
  int Size() const override { return pixelSize; }
  float LineHeight() const override;
  bool HasCharacter(char32_t character) const override;
  int Advance(char32_t character, int size, int style) const override;
  int GlyphHeight(char32_t character, int size, int style) const override;
  bool RequestCharacters(std::u32string_view characters, int size, int style) const override;

 private:
  QRawFont At(int size) const;
  static quint32 Glyph(const QRawFont& font, char32_t character);

  std::string family;
  int pixelSize;
  QRawFont raw;
};

}  // namespace Tavrin

/*
 * Resolves the family to a raw font once, then measures single characters on a copy at the asked
 * size, rounding Qt's fractional advances and heights to whole pixels.
 */
#include "engine/qt/qt_font_face.h"

#include <QFont>
#include <QString>

namespace Tavrin {

QtFontFace::QtFontFace(std::string family, int pixelSize) : family(std::move(family)), pixelSize(pixelSize) {
  // The parameter has been moved from by now, so the name is read from the member.
  QFont font(QString::fromStdString(this->family));
  font.setPixelSize(pixelSize);
  raw = QRawFont::fromFont(font);
}

// Measured at the face's own size, with the fraction kept.
float QtFontFace::LineHeight() const {
  return static_cast<float>(raw.ascent() + raw.descent() + raw.leading());
}

bool QtFontFace::HasCharacter(char32_t character) const {
  return raw.supportsCharacter(static_cast<uint>(character));
}

int QtFontFace::Advance(char32_t character, int size, int /*style*/) const {
  const QRawFont font = At(size);
  const QList<QPointF> advances = font.advancesForGlyphIndexes(QList<quint32>{Glyph(font, character)});
  return advances.isEmpty() ? 0 : qRound(advances.front().x());
}

int QtFontFace::GlyphHeight(char32_t character, int size, int /*style*/) const {
  const QRawFont font = At(size);
  return qRound(font.boundingRect(Glyph(font, character)).height());
}

bool QtFontFace::RequestCharacters(std::u32string_view /*characters*/, int /*size*/, int /*style*/) const {
  // Qt renders glyphs as it draws them: nothing has to be made ready beforehand.
  return raw.isValid();
}

QRawFont QtFontFace::At(int size) const {
  QRawFont sized = raw;
  // Zero or a negative size means the face's own: for a 24-pixel face, 0 gives 24 and 32 gives 32.
  // Only the copy is resized, so `raw` stays as built.
  if (size > 0 && size != pixelSize) {
    sized.setPixelSize(size);
  }
  return sized;
}

quint32 QtFontFace::Glyph(const QRawFont& font, char32_t character) {
  const char32_t text[] = {character};
  const QList<quint32> glyphs = font.glyphIndexesForString(QString::fromUcs4(text, 1));
  // Index 0 is the font's missing glyph.
  return glyphs.isEmpty() ? 0 : glyphs.front();
}

}  // namespace Tavrin

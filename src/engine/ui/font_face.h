// What a text layout reads of a font: its name and own size, its line height, and for each character whether the font
// has it, how far it advances and how tall it stands. A dynamic font draws at any size and style; a bitmap font only at
// its own, so it ignores the size and style asked for.
#pragma once

#include <string>
#include <string_view>

namespace Tavrin {

class IFontFace {
 public:
  virtual ~IFontFace() = default;

  virtual std::string Name() const = 0;
  virtual bool IsDynamic() const = 0;
  // The size the font was made at, in pixels.
  virtual int Size() const = 0;
  // At the font's own size.
  virtual float LineHeight() const = 0;
  virtual bool HasCharacter(char32_t character) const = 0;
  virtual int Advance(char32_t character, int size, int style) const = 0;
  virtual int GlyphHeight(char32_t character, int size, int style) const = 0;
  // Makes the characters ready to draw at that size and style; false when they could not be.
  virtual bool RequestCharacters(std::u32string_view characters, int size, int style) const = 0;
};

// A font of fixed metrics, for tests and programs without a window: every character it has advances alike, in
// proportion to the size asked for when it is dynamic.
class FixedFontFace final : public IFontFace {
 public:
  struct Metrics {
    std::string Name = "Fixed";
    bool Dynamic = true;
    int Size = 10;
    float LineHeight = 12;
    int Advance = 10;
    int Height = 10;
    // The characters the font lacks.
    std::u32string Missing;
    bool RequestsFail = false;
  };

  explicit FixedFontFace(Metrics metrics) : metrics(std::move(metrics)) {}

  std::string Name() const override { return metrics.Name; }
  bool IsDynamic() const override { return metrics.Dynamic; }
  int Size() const override { return metrics.Size; }
  float LineHeight() const override { return metrics.LineHeight; }
  bool HasCharacter(char32_t character) const override {
    return metrics.Missing.find(character) == std::u32string::npos;
  }
  int Advance(char32_t /*character*/, int size, int /*style*/) const override { return Scaled(metrics.Advance, size); }
  int GlyphHeight(char32_t /*character*/, int size, int /*style*/) const override {
    return Scaled(metrics.Height, size);
  }
  bool RequestCharacters(std::u32string_view /*characters*/, int /*size*/, int /*style*/) const override {
    return !metrics.RequestsFail;
  }

 private:
  int Scaled(int value, int size) const {
    return metrics.Dynamic && size > 0 && metrics.Size > 0 ? value * size / metrics.Size : value;
  }

  Metrics metrics;
};

}  // namespace Tavrin

// The library's layout of a text label: it translates and formats the label's text, converts its case, picks a font
// that can draw it, splits it into words, shrinks the label to fit its box and, where allowed, wraps the words onto
// more lines to shrink it less, and hands the finished text, its scale and its preferred size to the label. A label
// component implements `ILocalizedLabel` and owns one controller, which follows the language as it changes. None of
// the game's own labels is such a component: the game lays its text out in the interface.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/font_face.h"
#include "sdk/core/utilities.h"
#include "sdk/texts/localization.h"

namespace Ombrel {

enum class WrapMode { NotAllowed = 0, Allowed = 1 };

// What the layout reads of a label and gives it back.
class ILocalizedLabel {
 public:
  virtual ~ILocalizedLabel() = default;

  // The label's box.
  virtual float MaximumWidth() const = 0;
  virtual float MaximumHeight() const = 0;
  virtual float LineSpacing() const = 0;
  virtual int FontSize() const = 0;
  // Shrink to fit the box.
  virtual bool Resize() const = 0;
  virtual bool IsActive() const = 0;
  // Rich-text tags in the text are not measured.
  virtual bool SupportRichText() const = 0;
  virtual std::shared_ptr<const Tavrin::IFontFace> Font() const = 0;
  virtual void SetFont(std::shared_ptr<const Tavrin::IFontFace> font) = 0;
  virtual int FontStyle() const = 0;
  // Pixels per font unit.
  virtual float FontPixelScale() const = 0;
  // From 0 to 1.
  virtual void ApplyScale(float scale) = 0;
  virtual void SetText(const std::string& text) = 0;
  // After each layout.
  virtual void Updated() = 0;
};

class LocalizedLabelController final : public ILanguageChangeObserver {
 public:
  // A word of the text, measured in font units.
  struct Word {
    std::u32string rawLogicalString;
    bool isNonWhitespace = false;
    int advance = 0;
    bool isNewLine = false;
    int maxHeight = 0;
    // Whether a space follows it: it ended at a space or at the end of its line, not after a fullwidth comma.
    bool appendSpace = false;
  };

  // The words of a text, its line breaks among them as new-line words.
  struct Paragraph {
    std::vector<Word> words;
    int lines = 0;
    int longestLineLength = 0;
    int longestWordLength = 0;
  };

  LocalizedLabelController() = default;
  LocalizedLabelController(const LocalizedLabelController&) = delete;
  LocalizedLabelController& operator=(const LocalizedLabelController&) = delete;
  ~LocalizedLabelController() override { Deinitialize(); }

  void Initialize(ILocalizedLabel& label);
  void Deinitialize();

  // A translated text by its key, with its positional parameters; none logs a warning and shows the empty key.
  void SetText(const std::optional<std::string>& key, std::span<const std::string> values = {});
  // A text shown as it is; none logs a warning and shows nothing.
  void SetNonLocalizedText(const std::optional<std::string>& text, std::span<const std::string> values = {});
  // Parameter i becomes the i-th value; later parameters stay.
  void SetParameters(std::span<const std::string> values);
  void SetParameterValue(int index, std::string value);
  void SetInitialFont(std::shared_ptr<const Tavrin::IFontFace> font);
  void SetUseLanguageFontForNonLocalized(bool use);
  void SetWrapMode(WrapMode mode);
  void SetMaxWrapLines(int lines);
  void SetCaseFormat(TextCaseFormat format);
  // Lays the label out at once, when it can.
  void MarkDirty();

  const std::vector<std::string>& Parameters() const { return parameters; }
  bool UsingReplacementFont() const { return usingReplacementFont; }
  bool RegisteredInLocalizationService() const { return registeredInLocalizationService; }
  float PreferredWidth() const { return preferredWidth; }
  float PreferredHeight() const { return preferredHeight; }
  bool IsDirty() const { return isDirty; }
  // Kept for stored labels; the layout reorders right-to-left text itself.
  bool ApplyBiDi() const { return false; }

  void OnRegisteredToLanguageChanges() override { registeredInLocalizationService = true; }
  void OnUnregisteredFromLanguageChanges() override { registeredInLocalizationService = false; }
  void OnLanguageChanged(const Language& language) override;

 private:
  void UpdateIfDirty();
  void RegisterToLanguageChanges();
  void UnregisterFromLanguageChanges();
  std::string TranslatedString() const;
  void ChooseFont(std::string_view visual);
  Paragraph LogicalTextStructure(std::u32string_view text, int spaceWidth) const;
  Word Measure(std::u32string_view raw, bool appendSpace) const;
  float RealLineHeight(const Tavrin::IFontFace& font) const;
  std::pair<float, float> Bounds(const Paragraph& paragraph, int spaceWidth, float characterSize) const;
  float ResizeScale(const Paragraph& paragraph, int spaceWidth) const;
  static void Wrap(const Paragraph& source, int target, int spaceWidth, Paragraph& result);
  float WrapText(Paragraph& unwrapped, float scale, int spaceWidth) const;
  static std::u32string BuildText(const Paragraph& paragraph);

  WrapMode wrapMode = WrapMode::NotAllowed;
  bool useNonLocalizedTextInput = false;
  std::string nonLocalizedText;
  bool useLanguageFontForNonLocalized = false;
  std::string localizedStringKey;
  std::vector<std::string> parameters;
  int maxWrapLines = 0;
  TextCaseFormat caseFormat = TextCaseFormat::Raw;

  ILocalizedLabel* label = nullptr;
  std::shared_ptr<const Tavrin::IFontFace> initialFont;
  std::shared_ptr<ILocalizationService> registeredWith;
  bool usingReplacementFont = false;
  bool registeredInLocalizationService = false;
  float preferredWidth = 0;
  float preferredHeight = 0;
  bool isDirty = true;
};

}  // namespace Ombrel

/*
 * Turns a label's key or plain text into finished, scaled text, anew after each change. The
 * setters store their value and end in MarkDirty, which calls UpdateIfDirty; that one method runs
 * the whole path from translation through font, words, scale and wrap to the joined text.
 * Measuring reads the label's font, so ChooseFont has to run before the text is split into words.
 * Paragraph carries the measured words between the steps, with line breaks as words of their own.
 * Nothing is laid out until Initialize has supplied a label.
 */
#include "sdk/texts/localized_label_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <regex>
#include <stdexcept>

#include <fmt/args.h>
#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/log.h"
#include "sdk/texts/font_utility.h"

namespace Ombrel {

namespace {

// A word ends after these and keeps them.
constexpr std::u32string_view InclusiveWordSplitChars = U"\uFF0C\u3002\u3001";
// A word ends before these, which are dropped.
constexpr std::u32string_view ExclusiveWordSplitChars = U" \n\r\f";
// Tags such as bold or colour tags, which take no room.
const std::regex& RichTextRegex() {
  // Compiled on the first call and then reused for each word. A tag's value matches only as a
  // number or a # code, quoted or not, as in size=20 or color=#FF0000; a named value such as
  // color=red is measured as text.
  static const std::regex pattern(R"re((<\/?\w+>)|(<\w+=(\"?#\w+\"?|\d+)>))re");
  return pattern;
}

std::u32string ToUtf32(std::string_view text) {
  const icu::UnicodeString unicode =
      icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
  // Sized in code points, not UTF-16 units, so that one element is one character: U+1F600 takes
  // two units in the ICU string but one element here.
  std::u32string converted(static_cast<std::size_t>(unicode.countChar32()), U'\0');
  UErrorCode status = U_ZERO_ERROR;
  unicode.toUTF32(reinterpret_cast<UChar32*>(converted.data()), static_cast<std::int32_t>(converted.size()), status);
  return converted;
}

std::string ToUtf8(std::u32string_view text) {
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.data()),
                                                                   static_cast<std::int32_t>(text.size()));
  std::string converted;
  unicode.toUTF8String(converted);
  return converted;
}

// Throws fmt::format_error when the text names a position that has no value, which
// TranslatedString catches; surplus values are ignored. "{0} of {1}" with 3 and 10 gives "3 of
// 10".
std::string FormatPositionally(std::string_view text, std::span<const std::string> values) {
  fmt::dynamic_format_arg_store<fmt::format_context> arguments;
  for (const std::string& value : values) {
    arguments.push_back(value);
  }
  return fmt::vformat(text, arguments);
}

// The library's right-to-left rule: a mark in front of a text that begins right to left.
std::string RightToLeftRule(std::string_view text) {
  const auto service = Core::Localization();
  return service ? service->ApplyBiDi(text) : std::string(text);
}

// A bitmap font draws at its own size whatever is asked.
int SizeFor(const Tavrin::IFontFace& font, const ILocalizedLabel& label) {
  return font.IsDynamic() ? label.FontSize() : 0;
}

}  // namespace

// The label's present font becomes the one that later choices start from. No layout happens here;
// a setter, a language change or MarkDirty has to ask for it.
void LocalizedLabelController::Initialize(ILocalizedLabel& target) {
  label = &target;
  initialFont = target.Font();
  usingReplacementFont = false;
  RegisterToLanguageChanges();
}

void LocalizedLabelController::Deinitialize() {
  UnregisterFromLanguageChanges();
}

void LocalizedLabelController::RegisterToLanguageChanges() {
  // The flag changes only in the two observer callbacks, so this may be called repeatedly.
  // UpdateIfDirty does so, which lets a label set up before the service existed register later.
  if (registeredInLocalizationService) {
    return;
  }
  if (auto service = Core::Localization()) {
    service->RegisterILanguageChangeObserver(*this);
    registeredWith = std::move(service);
  }
}

void LocalizedLabelController::UnregisterFromLanguageChanges() {
  // Goes to the service that was registered with, as Core may hold another one by now. The shared
  // pointer keeps the old one alive until here.
  if (registeredInLocalizationService && registeredWith) {
    registeredWith->UnregisterILanguageChangeObserver(*this);
  }
  registeredWith.reset();
}

void LocalizedLabelController::OnLanguageChanged(const Language& /*language*/) {
  MarkDirty();
}

void LocalizedLabelController::SetText(const std::optional<std::string>& key, std::span<const std::string> values) {
  if (!key) {
    Log::Warning("Setting null reference as a key. Make sure this was intended!");
  }
  useNonLocalizedTextInput = false;
  localizedStringKey = key.value_or("");
  SetParameters(values);
}

void LocalizedLabelController::SetNonLocalizedText(const std::optional<std::string>& text,
                                                   std::span<const std::string> values) {
  if (!text) {
    Log::Warning("Setting null reference as a text. Make sure this was intended!");
  }
  useNonLocalizedTextInput = true;
  nonLocalizedText = text.value_or("");
  SetParameters(values);
}

void LocalizedLabelController::SetParameters(std::span<const std::string> values) {
  for (std::size_t index = 0; index < values.size(); ++index) {
    if (index < parameters.size()) {
      parameters[index] = values[index];
    } else {
      parameters.push_back(values[index]);
    }
  }
  MarkDirty();
}

void LocalizedLabelController::SetParameterValue(int index, std::string value) {
  if (index < 0) {
    Exceptions::Throw(std::invalid_argument("Index has to be greater than 0"));
    return;
  }
  const auto position = static_cast<std::size_t>(index);
  if (position < parameters.size()) {
    parameters[position] = std::move(value);
  } else {
    // Positions between the old end and the index become empty strings: with one parameter stored,
    // index 3 makes four, and 1 and 2 are empty.
    parameters.resize(position);
    parameters.push_back(std::move(value));
  }
  MarkDirty();
}

void LocalizedLabelController::SetInitialFont(std::shared_ptr<const Tavrin::IFontFace> font) {
  initialFont = std::move(font);
  MarkDirty();
}

void LocalizedLabelController::SetUseLanguageFontForNonLocalized(bool use) {
  if (use != useLanguageFontForNonLocalized) {
    useLanguageFontForNonLocalized = use;
    MarkDirty();
  }
}

void LocalizedLabelController::SetWrapMode(WrapMode mode) {
  wrapMode = mode;
  MarkDirty();
}

void LocalizedLabelController::SetMaxWrapLines(int lines) {
  maxWrapLines = lines;
  MarkDirty();
}

void LocalizedLabelController::SetCaseFormat(TextCaseFormat format) {
  caseFormat = format;
  MarkDirty();
}

void LocalizedLabelController::MarkDirty() {
  isDirty = true;
  UpdateIfDirty();
}

void LocalizedLabelController::UpdateIfDirty() {
  // Each early return leaves isDirty set, so the change is not lost and the next MarkDirty tries
  // again. Nothing here notices a label becoming active; its owner has to call MarkDirty then.
  if (!isDirty || label == nullptr || !label->IsActive() || !initialFont) {
    return;
  }
  RegisterToLanguageChanges();
  if (!Core::IsInitialized()) {
    return;
  }
  const auto service = Core::Localization();
  const Language* active = service ? service->ActiveLanguage() : nullptr;
  const std::string culture = active ? active->CultureInfoName() : std::string();
  const std::string logical = TextUtility::ToCase(TranslatedString(), caseFormat, culture);
  const bool rightToLeft = TextUtility::IsAnyCharacterRightToLeft(logical);
  // The visual text serves to choose the font and request its characters, as it may hold a mark
  // that the logical text lacks. Words are split and measured in logical order, and the rule is
  // applied again to the joined result.
  const std::string visual = rightToLeft ? RightToLeftRule(logical) : logical;
  if (!visual.empty()) {
    ChooseFont(visual);
  }
  const std::shared_ptr<const Tavrin::IFontFace> font = label->Font() ? label->Font() : initialFont;
  const int size = SizeFor(*font, *label);
  if (font->IsDynamic() && !visual.empty() && !font->RequestCharacters(ToUtf32(visual), size, label->FontStyle())) {
    Log::Error("Could not fetch characters in font. Requested string in next log.");
    Log::Error(visual);
  }
  const int spaceWidth = font->Advance(U' ', size, label->FontStyle());

  Paragraph structure = LogicalTextStructure(ToUtf32(logical), spaceWidth);
  float scale = 1;
  if (label->Resize() && !logical.empty()) {
    // Wrapping is tried only when the text is too large with its own line breaks. WrapText
    // replaces structure with its best wrap, so the bounds and the text below follow from that.
    scale = ResizeScale(structure, spaceWidth);
    if (scale < 1) {
      scale = WrapText(structure, scale, spaceWidth);
    }
  }
  // The preferred size leaves the scale out: a text 200 wide that is shrunk by 0.5 to fit still
  // reports 200.
  std::tie(preferredWidth, preferredHeight) = Bounds(structure, spaceWidth, 1);
  std::string text = ToUtf8(BuildText(structure));
  if (rightToLeft) {
    text = RightToLeftRule(text);
  }
  label->ApplyScale(scale);
  label->SetText(text);
  label->Updated();
  isDirty = false;
}

std::string LocalizedLabelController::TranslatedString() const {
  const auto service = Core::Localization();
  // Without a service a key is shown as it is. From here on the service is used only for keys, so
  // plain text never touches a null one. Without parameters nothing is formatted, and braces stay
  // literal.
  if (!useNonLocalizedTextInput && !service) {
    return localizedStringKey;
  }
  if (parameters.empty()) {
    return useNonLocalizedTextInput ? nonLocalizedText : service->GetString(localizedStringKey);
  }
  try {
    return useNonLocalizedTextInput ? FormatPositionally(nonLocalizedText, parameters)
                                    : service->GetStringFormat(localizedStringKey, parameters);
  } catch (const fmt::format_error& error) {
    Log::ErrorFormat(
        "Incorrect parameters count ({0}) in label using translated string key \"{1}\". FormatException message: {2}",
        parameters.size(), localizedStringKey, error.what());
    return useNonLocalizedTextInput ? nonLocalizedText : service->GetString(localizedStringKey);
  }
}

void LocalizedLabelController::ChooseFont(std::string_view visual) {
  const auto service = Core::Localization();
  const Language* active = service ? service->ActiveLanguage() : nullptr;
  std::shared_ptr<const Tavrin::IFontFace> choice;
  // The choice starts from initialFont, not from the label's present font, so a label with a
  // replacement gets its own font back once that will do. Plain text is checked by its characters,
  // unless it is to follow the language as translated text does.
  if ((useNonLocalizedTextInput && !useLanguageFontForNonLocalized) || active == nullptr) {
    choice = FontUtility::ValidateText(initialFont, visual);
  } else if (service->FontSupportsLanguage(
                 initialFont->Name(),
                 [this](char32_t character) { return FontUtility::FontHasCharacter(*initialFont, character); },
                 active)) {
    choice = initialFont;
  } else {
    choice = FontUtility::DefaultFont();
  }
  // Without a default font the label keeps its own, missing characters and all.
  if (!choice) {
    choice = initialFont;
  }
  if (label->Font() != choice) {
    usingReplacementFont = choice != initialFont;
    label->SetFont(choice);
  }
}

// Splits into lines first, then each line into words. An empty text gives one line and no words.
// Runs of spaces leave no words behind, so BuildText joins with single spaces and "a  b" comes out
// as "a b".
LocalizedLabelController::Paragraph LocalizedLabelController::LogicalTextStructure(std::u32string_view text,
                                                                                   int spaceWidth) const {
  std::vector<std::u32string_view> lines;
  std::size_t start = 0;
  for (std::size_t index = 0; index < text.size(); ++index) {
    if (text[index] == U'\r' || text[index] == U'\n') {
      lines.push_back(text.substr(start, index - start));
      if (text[index] == U'\r' && index + 1 < text.size() && text[index + 1] == U'\n') {
        ++index;
      }
      start = index + 1;
    }
  }
  lines.push_back(text.substr(start));

  Paragraph paragraph;
  paragraph.lines = static_cast<int>(lines.size());
  for (std::size_t number = 0; number < lines.size(); ++number) {
    if (number > 0) {
      paragraph.words.push_back(Word{.isNewLine = true});
    }
    const std::u32string_view line = lines[number];
    const std::size_t first = paragraph.words.size();
    std::size_t wordStart = 0;
    for (std::size_t index = 0; index < line.size(); ++index) {
      const char32_t character = line[index];
      if (InclusiveWordSplitChars.find(character) != std::u32string_view::npos) {
        paragraph.words.push_back(Measure(line.substr(wordStart, index + 1 - wordStart), false));
        wordStart = index + 1;
      } else if (ExclusiveWordSplitChars.find(character) != std::u32string_view::npos) {
        if (index > wordStart) {
          paragraph.words.push_back(Measure(line.substr(wordStart, index - wordStart), true));
        }
        wordStart = index + 1;
      } else if (index + 1 == line.size()) {
        paragraph.words.push_back(Measure(line.substr(wordStart), true));
        wordStart = line.size();
      }
    }
    const auto count = static_cast<int>(paragraph.words.size() - first);
    // Counts one gap between neighbouring words: advances of 30, 20 and 10 with a space of 5 give
    // 60 + 10 = 70. WrapText starts narrowing from the longest of these lengths.
    int length = spaceWidth * std::max(0, count - 1);
    for (std::size_t index = first; index < paragraph.words.size(); ++index) {
      length += paragraph.words[index].advance;
    }
    paragraph.longestLineLength = std::max(paragraph.longestLineLength, length);
  }
  for (const Word& word : paragraph.words) {
    paragraph.longestWordLength = std::max(paragraph.longestWordLength, word.advance);
  }
  return paragraph;
}

LocalizedLabelController::Word LocalizedLabelController::Measure(std::u32string_view raw, bool appendSpace) const {
  Word word{.rawLogicalString = std::u32string(raw), .appendSpace = appendSpace};
  // Whitespace that does not split words, such as tabs or ideographic spaces, can make up a whole
  // word. It keeps an advance of 0, and Bounds and Wrap pass over it.
  word.isNonWhitespace =
      std::ranges::any_of(raw, [](char32_t character) { return !u_isUWhiteSpace(static_cast<UChar32>(character)); });
  if (!word.isNonWhitespace) {
    return word;
  }
  // The order of the characters does not change their sum, so right-to-left words are measured as they stand.
  const std::u32string measured =
      label->SupportRichText() ? ToUtf32(std::regex_replace(ToUtf8(raw), RichTextRegex(), "")) : std::u32string(raw);
  const Tavrin::IFontFace& font = *label->Font();
  const int size = SizeFor(font, *label);
  for (const char32_t character : measured) {
    word.advance += font.Advance(character, size, label->FontStyle());
    word.maxHeight = std::max(word.maxHeight, font.GlyphHeight(character, size, label->FontStyle()));
  }
  return word;
}

float LocalizedLabelController::RealLineHeight(const Tavrin::IFontFace& font) const {
  const auto config = Core::Config();
  float offset = 1;
  if (config && config->ContainsPropertyTreeKey(LocalizationConfigNode::ConfigKey)) {
    const auto node = config->GetConfigNode<LocalizationConfigNode>();
    const auto found = std::ranges::find(node->fontsConfiguration, font.Name(), &FontConfiguration::fontName);
    if (found != node->fontsConfiguration.end()) {
      offset = found->lineHeightOffset;
    }
  }
  return font.LineHeight() + offset;
}

std::pair<float, float> LocalizedLabelController::Bounds(const Paragraph& paragraph, int spaceWidth,
                                                         float characterSize) const {
  if (label == nullptr) {
    return {0, 0};
  }
  int widest = 0;
  int line = 0;
  for (const Word& word : paragraph.words) {
    if (word.isNewLine) {
      widest = std::max(widest, line);
      line = 0;
    } else if (word.isNonWhitespace) {
      line += (line > 0 ? spaceWidth : 0) + word.advance;
    }
  }
  widest = std::max(widest, line);
  const Tavrin::IFontFace& font = *label->Font();
  const float scale = label->FontPixelScale() * characterSize;
  const auto lines = static_cast<float>(paragraph.lines);
  const auto requested = static_cast<float>(label->FontSize());
  const auto own = static_cast<float>(std::max(1, font.Size()));
  // A dynamic font was measured at the requested size, so only its height is converted: 40 at its
  // own size 32, requested at 16, gives 20 a line. A bitmap font was measured at its own size, so
  // width and height both take the ratio, here 0.5.
  if (font.IsDynamic()) {
    return {scale * static_cast<float>(widest),
            scale * (RealLineHeight(font) / own) * requested * lines * label->LineSpacing()};
  }
  const float ratio = requested / own;
  return {scale * ratio * static_cast<float>(widest), scale * ratio * font.LineHeight() * lines * label->LineSpacing()};
}

float LocalizedLabelController::ResizeScale(const Paragraph& paragraph, int spaceWidth) const {
  if (paragraph.lines == 0) {
    return 0;
  }
  const auto [width, height] = Bounds(paragraph, spaceWidth, 1);
  constexpr float Unbounded = std::numeric_limits<float>::infinity();
  // A side of zero length sets no limit. A text of 200 by 40 in a box of 100 by 50 gives 0.5 by
  // width and 1.25 by height, so 0.5; the 1 prevents enlarging.
  const float byHeight = height > 0 ? label->MaximumHeight() / height : Unbounded;
  const float byWidth = width > 0 ? label->MaximumWidth() / width : Unbounded;
  return std::min({byHeight, byWidth, 1.0F});
}

// Puts as many words on a line as fit into target and keeps the source's own breaks. The target
// must not be below the longest word, or that word would leave an empty line before it; the loop
// in WrapText ensures this. With words of 30, 40 and 20, gaps of 5 and a target of 80, two words
// make 75 and the third, at 100, opens a new line.
void LocalizedLabelController::Wrap(const Paragraph& source, int target, int spaceWidth, Paragraph& result) {
  result.words.clear();
  result.longestLineLength = 0;
  result.longestWordLength = source.longestWordLength;
  result.lines = source.words.empty() ? 0 : 1;
  int width = 0;
  int gap = 0;
  const auto closeLine = [&] {
    result.longestLineLength = std::max(result.longestLineLength, width);
    ++result.lines;
    width = 0;
    gap = 0;
  };
  for (const Word& word : source.words) {
    if (word.isNewLine) {
      result.words.push_back(word);
      closeLine();
      continue;
    }
    if (!word.isNonWhitespace) {
      continue;
    }
    if (width + gap + word.advance > target) {
      result.words.push_back(Word{.isNewLine = true});
      closeLine();
    }
    result.words.push_back(word);
    width += gap + word.advance;
    gap = word.appendSpace ? spaceWidth : 0;
  }
  result.longestLineLength = std::max(result.longestLineLength, width);
}

float LocalizedLabelController::WrapText(Paragraph& unwrapped, float scale, int spaceWidth) const {
  if (wrapMode == WrapMode::NotAllowed) {
    return scale;
  }
  float bestScale = ResizeScale(unwrapped, spaceWidth);
  if (bestScale >= 1) {
    return 1;
  }
  // Two results taken in turn, so that the best one so far is never written over.
  std::array<Paragraph, 2> results;
  for (Paragraph& result : results) {
    result.words.reserve(unwrapped.words.size() + 10);
  }
  std::size_t current = 0;
  const Paragraph* best = &unwrapped;
  int failures = 0;
  // How many worse fits in a row are tolerated, since a narrower width may fit better again once
  // another word moves down. A longest word of 60 allows 11. An equal fit neither counts nor
  // resets.
  const int allowedFailures = unwrapped.longestWordLength / 6 + 1;
  int target = unwrapped.longestLineLength - 6;
  while (target > unwrapped.longestWordLength + 6) {
    Paragraph& result = results[current];
    Wrap(unwrapped, target, spaceWidth, result);
    // The text's own lines count too, and a limit below 1 means none. A narrower target cannot
    // need fewer lines, so the search ends.
    if (maxWrapLines >= 1 && result.lines > maxWrapLines) {
      break;
    }
    const float fit = ResizeScale(result, spaceWidth);
    if (fit < bestScale) {
      if (++failures > allowedFailures) {
        break;
      }
    } else if (fit > bestScale) {
      best = &result;
      current = 1 - current;
      failures = 0;
      if (fit >= 1) {
        bestScale = 1;
        break;
      }
      bestScale = fit;
    }
    // Going below the longest line just made ensures that the next wrap differs: after a target of
    // 194 that gave a longest line of 170, the next target is 164.
    target = std::min(result.longestLineLength, target) - 6;
  }
  if (best != &unwrapped) {
    unwrapped = *best;
  }
  return bestScale;
}

// The first character of the first word decides the direction of the whole text. A joining space
// is written before a word, and only if its line already has one, so none is left at a line's end.
std::u32string LocalizedLabelController::BuildText(const Paragraph& paragraph) {
  const bool rightToLeft = !paragraph.words.empty() && !paragraph.words.front().rawLogicalString.empty() &&
                           TextUtility::IsRightToLeft(paragraph.words.front().rawLogicalString.front());
  std::u32string text;
  bool lineHasWord = false;
  bool spaceAfterPrevious = false;
  for (const Word& word : paragraph.words) {
    if (word.isNewLine) {
      text += U'\n';
      if (rightToLeft) {
        // Each line is a paragraph of its own to the bidirectional algorithm, so a mark at the
        // start of the text would not reach this one.
        text += U'\u200F';
      }
      lineHasWord = false;
      continue;
    }
    // The word before says whether a space follows it: none after a fullwidth comma.
    if (lineHasWord && spaceAfterPrevious) {
      text += U' ';
    }
    text += word.rawLogicalString;
    lineHasWord = true;
    spaceAfterPrevious = word.appendSpace;
  }
  return text;
}

}  // namespace Ombrel

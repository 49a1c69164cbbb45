/*
 * Picks the active language at start-up, serves its translated strings and tells observers when it
 * changes. OnInitialize comes first: it loads the config node and the translation tree, from which
 * the string lookups, the language lists and the font check read. Language pointers handed out
 * point into that node and are compared by address. A font check walks the strings of a language
 * once per font name and remembers the answer.
 */
#include "sdk/texts/localization.h"

#include <array>
#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/data/data_service.h"
#include "sdk/texts/font_utility.h"

namespace Ombrel {

namespace {

// The order matters to LanguageOfCode, which returns the first row whose culture starts with the
// code: Simplified Chinese stands before Traditional, so "ZH" gives ChineseSimplified.
constexpr std::array<std::pair<std::string_view, std::string_view>, 24> CultureInfos{{
    {"English", "en-US"},
    {"Arabic", "ar-SA"},
    {"ChineseSimplified", "zh-CN"},
    {"ChineseTraditional", "zh-HK"},
    {"Danish", "da-DK"},
    {"Dutch", "nl-NL"},
    {"Finnish", "fi-FI"},
    {"French", "fr-FR"},
    {"German", "de-DE"},
    {"Hindi", "hi-IN"},
    {"Indonesian", "id-ID"},
    {"Italian", "it-IT"},
    {"Japanese", "ja-JP"},
    {"Korean", "ko-KR"},
    {"Malay", "ms-MY"},
    {"Norwegian", "nb-NO"},
    {"Polish", "pl-PL"},
    {"Portuguese", "pt-PT"},
    {"Russian", "ru-RU"},
    {"Spanish", "es-ES"},
    {"Swedish", "sv-SE"},
    {"Thai", "th-TH"},
    {"Turkish", "tr-TR"},
    {"Vietnamese", "vi-VN"},
}};

constexpr std::array<std::string_view, 1> ReadElsewhere{LocalizationConfigNode::TranslationsKey};

// Gives an empty string for a surrogate or a value above U+10FFFF, which U8_APPEND reports through
// failed. Four bytes hold the longest UTF-8 sequence.
std::string Utf8Of(char32_t code) {
  char bytes[4] = {};
  std::int32_t length = 0;
  UBool failed = false;
  U8_APPEND(bytes, length, 4, static_cast<UChar32>(code), failed);
  return failed ? std::string() : std::string(bytes, static_cast<std::size_t>(length));
}

// The data service property that keeps the chosen language.
constexpr std::string_view LanguagePropertyKey = "localeLang";
constexpr std::string_view NullLanguage =
    "Language to set is null, or the used language identifier is incorrect and the language is not defined in Config";

}  // namespace

// OnInitialize takes the translations straight from the config's property tree, under this key,
// rather than from the node.
std::span<const std::string_view> LocalizationConfigNode::KeysReadElsewhere() const {
  return ReadElsewhere;
}

// Matches the exact spelling: "German" gives "de-DE", "german" an empty view. The views point at
// literals, so they stay valid.
std::string_view CultureOfLanguage(std::string_view languageName) {
  for (const auto& [name, culture] : CultureInfos) {
    if (name == languageName) {
      return culture;
    }
  }
  return {};
}

// Takes a two-letter code: "DE" and "de" give German, while "de-DE" or an unlisted code gives an
// empty view.
std::string_view LanguageOfCode(std::string_view code) {
  if (code == "zh") {
    return "ChineseSimplified";
  }
  for (const auto& [name, culture] : CultureInfos) {
    if (Tavrin::EqualsIgnoringCase(culture.substr(0, 2), code) && code.size() == 2) {
      return name;
    }
  }
  return {};
}

// A culture set on the language wins over the table; with neither, the result is an empty string.
std::string Language::CultureInfoName() const {
  return cultureInfoName.empty() ? std::string(CultureOfLanguage(name)) : cultureInfoName;
}

LocalizationService::LocalizationService(std::string system) : systemLanguage(std::move(system)) {}

void LocalizationService::OnInitialize(std::function<void(bool)> done) {
  config = Core::Config();
  if (!config) {
    // Without a core config an empty one stands in, so that the node and tree lookups below have
    // an object to work on.
    config = std::make_shared<Config>();
  }
  node = config->GetConfigNode<LocalizationConfigNode>();
  translations = config->GetPropertyTree(
      fmt::format("{}/{}", LocalizationConfigNode::ConfigKey, LocalizationConfigNode::TranslationsKey));
  languages.clear();
  for (const Language& language : node->languages) {
    if (language.isSupported) {
      // These pointers lead into node->languages, so that list must not be resized or replaced
      // while they or activeLanguage are in use.
      languages.push_back(&language);
    }
  }
  if (node->languages.empty()) {
    // Having no configured languages still reports success, but no language is chosen here.
    done(true);
    return;
  }

  // The system language is used unless the default is forced or the system one is empty. It is
  // matched against config names below, so it has to be a name such as "German".
  const std::string initial =
      node->forceDefaultLanguage || systemLanguage.empty() ? node->defaultLanguage : systemLanguage;
  Log::InfoFormat("Resolved initial language identifier: '{}'.", initial);
  if (const std::shared_ptr<DataService> data = Core::Data(); data && data->IsInitialized()) {
    if (auto stored = data->GetProperty<std::string>(std::string(LanguagePropertyKey), initial,
                                                     data->DefaultLocalContainerKey())) {
      // Once swapped in, this property receives the later SetValue calls, so choosing a language
      // writes through to it. The swap must come before the checks below, which read its value.
      activeLanguageProperty = std::move(stored);
    }
  } else if (activeLanguageProperty->Value().empty()) {
    activeLanguageProperty->SetValue(initial);
  }
  Log::InfoFormat("Language identifier after save: '{}'.", activeLanguageProperty->Value());
  if (!GetLanguage(activeLanguageProperty->Value())) {
    activeLanguageProperty->SetValue(node->defaultLanguage);
    if (!GetLanguage(node->defaultLanguage)) {
      // Last resorts, among supported languages only: the first whose name contains "english" in
      // any case, then the first in the list, then an empty name. With "French" and "UK English"
      // it picks the second.
      const auto english = std::ranges::find_if(languages, [](const Language* language) {
        return Tavrin::ToLower(language->name).find("english") != std::string::npos;
      });
      activeLanguageProperty->SetValue(english != languages.end() ? (*english)->name
                                       : languages.empty()        ? std::string()
                                                                  : languages.front()->name);
    }
    Log::InfoFormat("Language identifier after fallback: '{}'.", activeLanguageProperty->Value());
  }
  Log::InfoFormat("Starting localization with language identifier '{}'.", activeLanguageProperty->Value());
  // Checked here because SetActiveLanguage hands null to Exceptions::Throw; start-up logs the
  // problem instead and still calls done(true).
  if (const Language* start = GetLanguage(activeLanguageProperty->Value())) {
    SetActiveLanguage(start);
  } else {
    Log::Error(std::string(NullLanguage));
  }
  done(true);
}

void LocalizationService::OnDeinitialize(std::function<void()> done) {
  std::set<ILanguageChangeObserver*> copied;
  {
    // Unregistering takes observersLock itself and erases from observers, so the loop walks a copy
    // with the lock released.
    const std::scoped_lock lock(observersLock);
    copied = observers;
  }
  for (ILanguageChangeObserver* observer : copied) {
    UnregisterILanguageChangeObserver(*observer);
  }
  done();
}

// The first entry whose name matches, whatever its case, decides: if it is unsupported the result
// is null, without a look at later entries.
const Language* LocalizationService::GetLanguage(std::string_view name) const {
  if (node) {
    for (const Language& language : node->languages) {
      if (Tavrin::EqualsIgnoringCase(language.name, name)) {
        if (language.isSupported) {
          return &language;
        }
        Log::WarningFormat("Language `{}` is in config, but is unsupported.", name);
        return nullptr;
      }
    }
  }
  Log::ErrorFormat("There's no language with identifier: '{}' in the Localization Config Node.", name);
  return nullptr;
}

// Fills text on failure too, with the key itself or, when the node asks for debug info, with a
// message; GetString relies on this. An empty key gives an empty text outside debug mode. The
// subtree is found by the lower-cased language name ("German" under "german"), while the key is
// passed as given.
bool LocalizationService::TryGetString(std::string_view key, const Language* language, std::string& text) const {
  const bool debug = node && node->returnDebugInfoInLocalizedStrings;
  if (key.empty()) {
    text = debug ? "key is empty" : "";
    return false;
  }
  if (!language) {
    Log::Warning("Language passed to 'TryGetString' is null.");
    text = debug ? fmt::format("language is null / {}", key) : std::string(key);
    return false;
  }
  if (translations) {
    if (const auto strings = translations->GetPropertyTree(Tavrin::ToLower(language->name))) {
      if (const auto found = strings->GetProperty(key)) {
        text = found->Value();
        return true;
      }
    }
  }
  Log::WarningFormat("Key '{}' not found in localization data for '{}'", key, language->name);
  text = debug ? fmt::format("key not found in lang {} / {}", language->name, key) : std::string(key);
  return false;
}

std::string LocalizationService::GetString(std::string_view key, const Language* language) const {
  std::string text;
  TryGetString(key, language, text);
  return text;
}

std::string LocalizationService::GetStringFormat(std::string_view key, std::span<const std::string> values) const {
  std::string text;
  TryGetStringFormat(key, text, values);
  return text;
}

// Looks only in the active language. After a failed lookup the text is left unformatted, as a key
// or debug message need not be a valid format string. The values must cover the placeholders: "{0}
// of {1}" with one value makes fmt throw format_error.
bool LocalizationService::TryGetStringFormat(std::string_view key, std::string& text,
                                             std::span<const std::string> values) const {
  if (!activeLanguage) {
    Log::Warning("Language passed to 'TryGetStringFormat' is null.");
    const bool debug = node && node->returnDebugInfoInLocalizedStrings;
    text = debug ? fmt::format("language is null / {}", key) : std::string(key);
    return false;
  }
  if (!TryGetString(key, activeLanguage, text)) {
    return false;
  }
  fmt::dynamic_format_arg_store<fmt::format_context> arguments;
  for (const std::string& value : values) {
    arguments.push_back(value);
  }
  text = fmt::vformat(text, arguments);
  return true;
}

// A null font or a missing active language also leads to the default font, which is returned
// without being checked against the language.
std::shared_ptr<const Tavrin::IFontFace> ILocalizationService::ValidateFontForCurrentLanguage(
    std::shared_ptr<const Tavrin::IFontFace> font) {
  if (font && ActiveLanguage() &&
      FontSupportsLanguage(font->Name(), [&](char32_t code) { return font->HasCharacter(code); }, ActiveLanguage())) {
    return font;
  }
  return FontUtility::DefaultFont();
}

// Looks at the first character only: a text starting with a Hebrew letter gets U+200F in front,
// while "1" followed by Hebrew stays as it is, since a digit is not right-to-left. Malformed bytes
// at the start make first negative, and the text is returned unchanged.
std::string LocalizationService::ApplyBiDi(std::string_view text) const {
  if (text.empty()) {
    return {};
  }
  std::int32_t offset = 0;
  UChar32 first = 0;
  U8_NEXT(text.data(), offset, static_cast<std::int32_t>(text.size()), first);
  if (first >= 0 && TextUtility::IsRightToLeft(static_cast<char32_t>(first))) {
    return "\u200F" + std::string(text);
  }
  return std::string(text);
}

// For an unknown or unsupported name GetLanguage returns null, which the overload below passes to
// Exceptions::Throw.
bool LocalizationService::SetActiveLanguage(std::string_view name) {
  return SetActiveLanguage(GetLanguage(name));
}

bool LocalizationService::SetActiveLanguage(const Language* language) {
  if (!language) {
    Exceptions::Throw(std::invalid_argument(std::string(NullLanguage)));
    return false;
  }
  // Choosing the current language again succeeds without notifying anyone.
  if (language == activeLanguage) {
    return true;
  }
  // Compares addresses, so a copy of a Language with the same name is refused; pass a pointer from
  // GetLanguage or GetAllLanguages.
  if (std::ranges::find(languages, language) == languages.end()) {
    Log::ErrorFormat("Attempting to set language '{}' but it is not defined in Config", language->name);
    return false;
  }
  // Language and property are updated before anyone is told, so an observer reading them back sees
  // the new values. Observers hear of the change first, then LanguageChanged is raised.
  activeLanguage = language;
  activeLanguageProperty->SetValue(language->name);
  {
    const std::scoped_lock lock(observersLock);
    for (ILanguageChangeObserver* observer : observers) {
      observer->OnLanguageChanged(*language);
    }
  }
  LanguageChanged.Raise(*language);
  return true;
}

std::vector<const Language*> LocalizationService::GetAllLanguages() const {
  return languages;
}

std::vector<std::string> LocalizationService::GetAllLanguageNames() const {
  std::vector<std::string> names;
  for (const Language* language : languages) {
    names.push_back(language->name);
  }
  return names;
}

// The list is empty for a null language, without translations or without a subtree for the
// language; FontSupportsLanguage then finds nothing to reject.
std::vector<std::string> LocalizationService::GetAllStrings(const Language* language) const {
  std::vector<std::string> strings;
  if (!language || !translations) {
    return strings;
  }
  if (const auto subtree = translations->GetPropertyTree(Tavrin::ToLower(language->name))) {
    for (const auto& [key, property] : subtree->Properties()) {
      strings.push_back(property->Value());
    }
  }
  return strings;
}

// Answers from three sources in turn: the config's unsupported languages, the remembered answer,
// then a scan of the language's strings. The remembered answer is keyed by font name, so a second
// face of the same name gets the first one's result.
bool LocalizationService::FontSupportsLanguage(std::string_view fontName,
                                               const std::function<bool(char32_t)>& hasCharacter,
                                               const Language* language) {
  if (!language) {
    Exceptions::Throw(std::invalid_argument("Language cannot be null"));
    return false;
  }
  if (!hasCharacter) {
    Exceptions::Throw(std::invalid_argument("Font to validate cannot be null"));
    return false;
  }
  if (node) {
    for (const FontConfiguration& font : node->fontsConfiguration) {
      if (font.fontName == fontName &&
          std::ranges::find(font.unsupportedLanguages, language->name) != font.unsupportedLanguages.end()) {
        return false;
      }
    }
  }
  FontValidationData& data = fontSupport[std::string(fontName)];
  if (data.checkedLanguages.contains(language->name)) {
    return data.supportedLanguages.contains(language->name);
  }
  // Marked as checked before the scan: when a character is missing, the early return leaves the
  // language out of supportedLanguages, and later calls answer false without scanning or warning
  // again.
  data.checkedLanguages.insert(language->name);

  // Always drawn, whatever the font says.
  const auto has = [&](char32_t code) {
    // Keep these codes in step with FontUtility::FontHasCharacter, or the two checks disagree.
    return code == U'\t' || code == U'\n' || code == U'\r' || code == 0x7F || code == 0xA0 || code == 0x2019 ||
           hasCharacter(code);
  };
  const auto warnBraces = [](const std::string& text) {
    Log::WarningFormat("Incorrect curly brackets sequence in phrase '{}'", text);
  };
  for (const std::string& text : GetAllStrings(language)) {
    std::vector<char32_t> codes;
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(text.size());
    while (offset < length) {
      UChar32 code = 0;
      U8_NEXT(text.data(), offset, length, code);
      // Malformed bytes become U+FFFD, so the font then needs that character to pass.
      codes.push_back(code < 0 ? 0xFFFD : static_cast<char32_t>(code));
    }
    // Tracks braces so that placeholder names are not tested. For "{{a}} {0}" the tested
    // characters are "{", "a", "}" and the space; the 0 is skipped, as a value takes its place.
    bool inPlaceholder = false;
    for (std::size_t index = 0; index < codes.size(); ++index) {
      const char32_t code = codes[index];
      const bool doubled = index + 1 < codes.size() && codes[index + 1] == code;
      char32_t tested = 0;
      if (code == U'}') {
        if (doubled && !inPlaceholder) {
          ++index;
          tested = code;
        } else {
          // "{0}" closes quietly here; "a}" warns, as nothing is open; "{0}}" warns at the first
          // closing brace and closes at the second. A warning does not fail the font.
          if (doubled || !inPlaceholder) {
            warnBraces(text);
          }
          inPlaceholder = doubled && inPlaceholder;
          continue;
        }
      } else if (code == U'{') {
        if (inPlaceholder) {
          warnBraces(text);
          continue;
        }
        if (!doubled) {
          inPlaceholder = true;
          continue;
        }
        ++index;
        tested = code;
      } else if (inPlaceholder) {
        continue;
      } else {
        tested = code;
      }
      if (!has(tested)) {
        Log::WarningFormat("Unsupported character '{}' ({}) in text \"{}\"", Utf8Of(tested),
                           static_cast<std::uint32_t>(tested), text);
        return false;
      }
      inPlaceholder = false;
    }
  }
  data.supportedLanguages.insert(language->name);
  return true;
}

// The observer is kept by address, so it must unregister before it is destroyed. Registering twice
// keeps one entry but calls back again. The callback runs once the lock is released.
void LocalizationService::RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
  {
    const std::scoped_lock lock(observersLock);
    observers.insert(&observer);
  }
  observer.OnRegisteredToLanguageChanges();
}

// The callback comes even when the observer was not registered.
void LocalizationService::UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) {
  {
    const std::scoped_lock lock(observersLock);
    observers.erase(&observer);
  }
  observer.OnUnregisteredFromLanguageChanges();
}

namespace TextUtility {

// U+05D0 and U+0627 give true, digits and punctuation false. Codes above U+10B7F give false
// without asking ICU.
bool IsRightToLeft(char32_t code) {
  if (code > 0x10B7F) {
    return false;
  }
  const auto direction = u_charDirection(static_cast<UChar32>(code));
  return direction == U_RIGHT_TO_LEFT || direction == U_RIGHT_TO_LEFT_ARABIC;
}

// Stops at the first right-to-left character. Malformed bytes before it go to Exceptions::Throw
// with a hex dump of the whole text; those after it are not reached.
bool IsAnyCharacterRightToLeft(std::string_view text) {
  std::int32_t offset = 0;
  const auto length = static_cast<std::int32_t>(text.size());
  while (offset < length) {
    // U8_NEXT moves offset past the bytes it reads, so the start is kept for the error message.
    const std::int32_t start = offset;
    UChar32 code = 0;
    U8_NEXT(text.data(), offset, length, code);
    if (code < 0) {
      std::string dump;
      for (const char byte : text) {
        dump += fmt::format("{}{:X}", dump.empty() ? "" : " ", static_cast<unsigned char>(byte));
      }
      Exceptions::Throw(std::invalid_argument(
          fmt::format("Exception in Right-To-Left text validation.\nOriginal string:\n{}\nHex string dump:\n{}"
                      "\nInner exception:\nThe text is not UTF-8 at byte {}",
                      text, dump, start)));
      return false;
    }
    if (IsRightToLeft(static_cast<char32_t>(code))) {
      return true;
    }
  }
  return false;
}

}  // namespace TextUtility

}  // namespace Ombrel

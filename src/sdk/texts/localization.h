// The library's localisation: the languages that the configuration declares, the one that is active, and the
// translations of text keys in each, which travel inside the configuration under
// "localization/languageTranslationsCollection/<language in lower case>/<key>".
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/core/json_schema.h"
#include "sdk/data/smart_property.h"

namespace Tavrin {
class IFontFace;
}

namespace Ombrel {

struct Language {
  std::string name;
  bool isSupported = true;
  std::string translatedName;
  bool rightToLeft = false;
  // Such as "en-US"; when empty, the usual culture of the language's name.
  std::string cultureInfoName;

  std::string CultureInfoName() const;
};
BOOST_DESCRIBE_STRUCT(Language, (), (name, isSupported, translatedName, rightToLeft, cultureInfoName))

struct FontConfiguration {
  std::string fontName;
  float lineHeightOffset = 1;
  std::vector<std::string> unsupportedLanguages;
};
BOOST_DESCRIBE_STRUCT(FontConfiguration, (), (fontName, lineHeightOffset, unsupportedLanguages))

struct LocalizationConfigNode final : ConfigNodeOf<LocalizationConfigNode> {
  static constexpr std::string_view ConfigKey = "localization";
  static constexpr std::string_view TranslationsKey = "languageTranslationsCollection";
  // Editors show the whole node whatever their level of detail.
  static constexpr JsonSchema::JsonDisplayFidelityAttribute DisplayFidelity{JsonSchema::DisplayFidelityLevel::All};

  bool WantsExternalUpdates() const override { return false; }
  std::span<const std::string_view> KeysReadElsewhere() const override;

  bool useSystemLanguageDetectionInEditor = false;
  bool forceEditorLanguage = false;
  std::string activeEditorLanguage = "English";
  bool forceDefaultLanguage = false;
  std::string defaultLanguage = "English";
  bool returnDebugInfoInLocalizedStrings = false;
  std::vector<Language> languages{{.name = "English", .translatedName = "English", .cultureInfoName = "en-US"}};
  std::vector<FontConfiguration> fontsConfiguration{{.fontName = "Arial", .lineHeightOffset = 0.94873F}};
};
BOOST_DESCRIBE_STRUCT(LocalizationConfigNode, (),
                      (useSystemLanguageDetectionInEditor, forceEditorLanguage, activeEditorLanguage,
                       forceDefaultLanguage, defaultLanguage, returnDebugInfoInLocalizedStrings, languages,
                       fontsConfiguration))

// The culture code of a language's name, such as "de-DE" for "German"; empty for a name it does not know.
std::string_view CultureOfLanguage(std::string_view languageName);

// The name of the language of an ISO 639 code, such as "German" for "de"; empty for a code it does not know.
std::string_view LanguageOfCode(std::string_view code);

class ILanguageChangeObserver {
 public:
  virtual ~ILanguageChangeObserver() = default;

  virtual void OnRegisteredToLanguageChanges() {}
  virtual void OnUnregisteredFromLanguageChanges() {}
  virtual void OnLanguageChanged(const Language& language) = 0;
};

class ILocalizationService : public virtual ICoreService {
 public:
  // The new language.
  Tavrin::Event<const Language&> LanguageChanged;

  virtual const Language* ActiveLanguage() const = 0;
  // A selectable language of that name, whatever its letter case.
  virtual const Language* GetLanguage(std::string_view name) const = 0;

  // The translation, or the key (or a diagnostic text) when there is none.
  virtual std::string GetString(std::string_view key) const = 0;
  virtual std::string GetString(std::string_view key, const Language* language) const = 0;
  virtual bool TryGetString(std::string_view key, const Language* language, std::string& text) const = 0;

  // By the language's name; a name that no selectable language has is logged and answered as a missing language.
  std::string GetString(std::string_view key, std::string_view languageName) const {
    return GetString(key, GetLanguage(languageName));
  }
  bool TryGetString(std::string_view key, std::string_view languageName, std::string& text) const {
    return TryGetString(key, GetLanguage(languageName), text);
  }
  bool TryGetString(std::string_view key, std::string& text) const { return TryGetString(key, ActiveLanguage(), text); }

  // The translation with "{0}", "{1}" ... filled. Throws fmt::format_error for a placeholder without a value.
  virtual std::string GetStringFormat(std::string_view key, std::span<const std::string> values) const = 0;
  // As GetStringFormat, and whether a translation was found; a fallback text is not formatted.
  virtual bool TryGetStringFormat(std::string_view key, std::string& text,
                                  std::span<const std::string> values) const = 0;

  // A text that begins right to left gets a right-to-left mark in front. The order of its characters is left to
  // the text layout, which reorders bidirectional text itself.
  virtual std::string ApplyBiDi(std::string_view text) const = 0;

  virtual bool SetActiveLanguage(std::string_view name) = 0;
  virtual bool SetActiveLanguage(const Language* language) = 0;
  virtual std::vector<const Language*> GetAllLanguages() const = 0;
  virtual std::vector<std::string> GetAllLanguageNames() const = 0;
  // The language's own translations, in order.
  virtual std::vector<std::string> GetAllStrings(const Language* language) const = 0;

  // Whether the font can draw every character of the language's translations; placeholders such as "{0}" are
  // passed over. `hasCharacter` asks the font; the answer is kept for the font's name and the language.
  virtual bool FontSupportsLanguage(std::string_view fontName, const std::function<bool(char32_t)>& hasCharacter,
                                    const Language* language) = 0;
  bool ValidateFont(std::string_view fontName, const std::function<bool(char32_t)>& hasCharacter,
                    std::string_view languageName) {
    return FontSupportsLanguage(fontName, hasCharacter, GetLanguage(languageName));
  }
  // The font when it draws the active language; otherwise the library's default font, or none without one.
  std::shared_ptr<const Tavrin::IFontFace> ValidateFontForCurrentLanguage(
      std::shared_ptr<const Tavrin::IFontFace> font);

  // Every translation of the language, or of the active one.
  std::vector<std::string> GetAllLocales(std::string_view languageName) const {
    return GetAllStrings(GetLanguage(languageName));
  }
  std::vector<std::string> GetAllLocales() const { return GetAllStrings(ActiveLanguage()); }

  virtual void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
  virtual void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) = 0;
};

class LocalizationService final : public AsyncCoreService, public ILocalizationService {
 public:
  // The system language by its English name, such as "German"; empty when the system does not say.
  explicit LocalizationService(std::string systemLanguage = {});

  const Language* ActiveLanguage() const override { return activeLanguage; }
  const Language* GetLanguage(std::string_view name) const override;
  std::string GetString(std::string_view key) const override { return GetString(key, activeLanguage); }
  std::string GetString(std::string_view key, const Language* language) const override;
  bool TryGetString(std::string_view key, const Language* language, std::string& text) const override;
  std::string GetStringFormat(std::string_view key, std::span<const std::string> values) const override;
  bool TryGetStringFormat(std::string_view key, std::string& text, std::span<const std::string> values) const override;
  std::string ApplyBiDi(std::string_view text) const override;
  bool SetActiveLanguage(std::string_view name) override;
  bool SetActiveLanguage(const Language* language) override;
  std::vector<const Language*> GetAllLanguages() const override;
  std::vector<std::string> GetAllLanguageNames() const override;
  std::vector<std::string> GetAllStrings(const Language* language) const override;
  bool FontSupportsLanguage(std::string_view fontName, const std::function<bool(char32_t)>& hasCharacter,
                            const Language* language) override;
  void RegisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;
  void UnregisterILanguageChangeObserver(ILanguageChangeObserver& observer) override;

  // The stored choice of language: the data service's "localeLang" while one runs, so that it lasts across runs.
  SmartProperty<std::string>& ActiveLanguageProperty() { return *activeLanguageProperty; }

 protected:
  void OnInitialize(std::function<void(bool)> done) override;
  void OnDeinitialize(std::function<void()> done) override;

 private:
  std::string systemLanguage;
  std::shared_ptr<Config> config;
  std::shared_ptr<LocalizationConfigNode> node;
  std::shared_ptr<PropertyTree> translations;
  std::vector<const Language*> languages;
  const Language* activeLanguage = nullptr;
  std::shared_ptr<SmartProperty<std::string>> activeLanguageProperty = std::make_shared<SmartProperty<std::string>>();
  struct FontValidationData {
    std::set<std::string> supportedLanguages;
    std::set<std::string> checkedLanguages;
  };
  std::map<std::string, FontValidationData, std::less<>> fontSupport;
  mutable std::recursive_mutex observersLock;
  std::set<ILanguageChangeObserver*> observers;
};

// Text helpers of the library that need the Unicode character database.
namespace TextUtility {

// Whether the code point is written right to left (bidirectional class R or AL).
bool IsRightToLeft(char32_t code);
bool IsAnyCharacterRightToLeft(std::string_view text);

}  // namespace TextUtility

}  // namespace Ombrel

// The game's display texts: every screen asks here for the text of a key in the player's language, with named or
// positional parameters, and for the short forms of a time span. The player's choice of language is kept in the
// preferences under "Game-ActiveLanguage".
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "base/async/event.h"
#include "base/async/task.h"
#include "base/date_time.h"
#include "platform/preferences.h"
#include "sdk/texts/localization.h"

namespace Tavrin {

struct TextParameter {
  std::string Name;
  std::string Value;
};

class ITextsApi {
 public:
  virtual ~ITextsApi() = default;

  Event<> OnLanguageChanged;
  // After everyone of OnLanguageChanged.
  Event<> OnAfterLanguageChanged;

  virtual std::string LanguageName() const = 0;
  virtual Task<> SelectUserLanguage(std::string languageName) = 0;

  // The key itself, marked when missing texts are tagged, for a key without a text.
  virtual std::string GetText(std::string_view textId) const = 0;
  // Each "{Name}" becomes its value, pair by pair.
  virtual std::string GetText(std::string_view textId, std::span<const TextParameter> parameters) const = 0;
  // Each "{0}", "{1}" ... becomes the value at that index; one without a value stays.
  virtual std::string GetText(std::string_view textId, std::span<const std::string> values) const = 0;

  // "2d 5h", "5m": the two largest parts of the span that are not zero.
  virtual std::string FormatTime(TimeSpan span) const = 0;
  // The same, but whole days are written with the word for a day: "1 day", "2 days".
  virtual std::string FormatTimeFull(TimeSpan span) const = 0;

  virtual Task<> Load() = 0;
};

class TextsApi final : public ITextsApi {
 public:
  static constexpr std::string_view LanguagePreferenceKey = "Game-ActiveLanguage";
  static constexpr std::string_view TEXT_SHORT_DAYS = "UI/Time/Shorts/Days";
  static constexpr std::string_view TEXT_SHORT_HOURS = "UI/Time/Shorts/Hours";
  static constexpr std::string_view TEXT_SHORT_MINUTES = "UI/Time/Shorts/Minutes";
  static constexpr std::string_view TEXT_SHORT_SECONDS = "UI/Time/Shorts/Seconds";
  static constexpr std::string_view TEXT_SINGULAR_DAY = "UI/Time/Singular/Day";
  static constexpr std::string_view TEXT_PLURAL_DAY = "UI/Time/Plural/Day";

  TextsApi(Ombrel::ILocalizationService& localization, Preferences& preferences, bool tagMissingTexts = true);

  std::string LanguageName() const override { return languageName; }
  // An unknown name changes nothing and is logged.
  Task<> SelectUserLanguage(std::string languageName) override;
  std::string GetText(std::string_view textId) const override;
  std::string GetText(std::string_view textId, std::span<const TextParameter> parameters) const override;
  std::string GetText(std::string_view textId, std::span<const std::string> values) const override;
  std::string FormatTime(TimeSpan span) const override;
  std::string FormatTimeFull(TimeSpan span) const override;
  Task<> Load() override;

  const Ombrel::Language* LanguageObject() const { return language; }
  void CacheTimeFormatTexts();

 private:
  std::string Format(TimeSpan span, bool full) const;

  // A restart of the library brings a new localisation service; the texts take it and their language from it.
  void TakeRestartedService();

  Ombrel::ILocalizationService* localization;
  std::shared_ptr<Ombrel::ILocalizationService> restartedService;
  Subscription restarted;
  Preferences& preferences;
  bool tagMissingTexts;
  std::string languageName;
  const Ombrel::Language* language = nullptr;
  std::string shortDays;
  std::string shortHours;
  std::string shortMinutes;
  std::string shortSeconds;
  std::string singularDay;
  std::string pluralDay;
};

}  // namespace Tavrin

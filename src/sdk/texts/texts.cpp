/*
 * Looks up texts by id in the chosen language, fills in their placeholders and formats time spans
 * with unit texts. Load has to run before any time is formatted: it takes over the service's
 * active language and caches the unit texts that Format reads. SelectUserLanguage caches them anew
 * for another language. When the library restarts, lookups move to its new service.
 */
#include "sdk/texts/texts.h"

#include <fmt/format.h>

#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Tavrin {

TextsApi::TextsApi(Ombrel::ILocalizationService& service, Preferences& store, bool tag)
    : localization(&service),
      restarted(Ombrel::Core::InitializationSucceeded().Subscribe([this] { TakeRestartedService(); })),
      preferences(store),
      tagMissingTexts(tag) {}

void TextsApi::TakeRestartedService() {
  std::shared_ptr<Ombrel::ILocalizationService> current = Ombrel::Core::Localization();
  if (!current || current.get() == localization) {
    return;
  }
  restartedService = std::move(current);
  localization = restartedService.get();
  // The language object came from the former service, so it is looked up again by name in the new
  // one. Before Load it is null and stays so, and GetText uses the active language.
  language = language ? localization->GetLanguage(languageName) : nullptr;
}

std::string TextsApi::GetText(std::string_view textId) const {
  std::string text;
  const Ombrel::Language* lookup = language ? language : localization->ActiveLanguage();
  if (localization->TryGetString(textId, lookup, text)) {
    return text;
  }
  Ombrel::Log::WarningFormat("Localized string not found: {}", textId);
  return tagMissingTexts ? fmt::format("<color=#FF0099>{}</color>", textId) : std::string(textId);
}

std::string TextsApi::GetText(std::string_view textId, std::span<const TextParameter> parameters) const {
  std::string text = GetText(textId);
  // Each parameter works on the result of the one before, so a value that contains a later
  // parameter's placeholder has that filled in too. Placeholders without a parameter stay.
  for (const TextParameter& parameter : parameters) {
    text = ReplaceAll(text, "{" + parameter.Name + "}", parameter.Value);
  }
  return text;
}

std::string TextsApi::GetText(std::string_view textId, std::span<const std::string> values) const {
  std::string text = GetText(textId);
  for (std::size_t index = 0; index < values.size(); ++index) {
    // Doubled braces are literal ones in fmt, so index 0 searches for "{0}".
    text = ReplaceAll(text, fmt::format("{{{}}}", index), values[index]);
  }
  return text;
}

// Shows at most two neighbouring units and drops the rest: 3 days, 4 hours and 20 minutes give
// days and hours, and 2 hours and 15 seconds give hours alone. The full form differs only when
// there are days but no hours.
std::string TextsApi::Format(TimeSpan span, bool full) const {
  const int days = span.Days();
  const int hours = span.Hours();
  const int minutes = span.Minutes();
  const int seconds = span.Seconds();
  if (days >= 1) {
    if (hours != 0) {
      return fmt::format("{}{} {}{}", days, shortDays, hours, shortHours);
    }
    return full ? fmt::format("{} {}", days, days == 1 ? singularDay : pluralDay)
                : fmt::format("{}{}", days, shortDays);
  }
  if (hours >= 1) {
    return minutes != 0 ? fmt::format("{}{} {}{}", hours, shortHours, minutes, shortMinutes)
                        : fmt::format("{}{}", hours, shortHours);
  }
  if (minutes >= 1) {
    return seconds != 0 ? fmt::format("{}{} {}{}", minutes, shortMinutes, seconds, shortSeconds)
                        : fmt::format("{}{}", minutes, shortMinutes);
  }
  return fmt::format("{}{}", seconds, shortSeconds);
}

std::string TextsApi::FormatTime(TimeSpan span) const {
  return Format(span, false);
}

std::string TextsApi::FormatTimeFull(TimeSpan span) const {
  return Format(span, true);
}

void TextsApi::CacheTimeFormatTexts() {
  // GetText reads the chosen language, so callers set that first.
  shortDays = GetText(TEXT_SHORT_DAYS);
  shortHours = GetText(TEXT_SHORT_HOURS);
  shortMinutes = GetText(TEXT_SHORT_MINUTES);
  shortSeconds = GetText(TEXT_SHORT_SECONDS);
  singularDay = GetText(TEXT_SINGULAR_DAY);
  pluralDay = GetText(TEXT_PLURAL_DAY);
}

Task<> TextsApi::Load() {
  const Ombrel::Language* active = localization->ActiveLanguage();
  if (!active) {
    throw std::logic_error("The texts cannot load without an active language");
  }
  languageName = active->name;
  language = active;
  CacheTimeFormatTexts();
  co_return;
}

Task<> TextsApi::SelectUserLanguage(std::string name) {
  // An unknown name would leave the texts without a language; it is refused before anything changes.
  const Ombrel::Language* chosen = localization->GetLanguage(name);
  if (!chosen) {
    Ombrel::Log::WarningFormat("Cannot select the unknown language '{}'", name);
    co_return;
  }
  languageName = name;
  language = chosen;
  // Choosing the language already saved ends here, with nothing written and no event raised.
  if (name == preferences.GetString(LanguagePreferenceKey)) {
    co_return;
  }
  localization->SetActiveLanguage(chosen);
  preferences.SetString(LanguagePreferenceKey, name);
  preferences.Save();
  // Comes before the events, so that a handler formatting a time gets the new language's units.
  CacheTimeFormatTexts();
  OnLanguageChanged.Raise();
  OnAfterLanguageChanged.Raise();
}

}  // namespace Tavrin

/*
 * Builds display texts for timers and currency lists, and tests messages against a fixed list of
 * ignored ones.
 */
#include "widgets/formatting.h"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "framework/protocol/service_facade.h"
#include "model/mine/mine_toasts.h"

namespace Tavrin::Lumex {

std::string FormatTimer(TimeSpan remaining) {
  // Dividing the total ticks keeps days within the hours: 26 h 5 min gives "26:05", 59 min 59 s
  // gives "59:59", and exactly one hour gives "01:00".
  const auto hours = remaining.Ticks() / TimeSpan::TicksPerHour;
  if (hours != 0) {
    return fmt::format("{:02}:{:02}", hours, remaining.Minutes());
  }
  return fmt::format("{:02}:{:02}", remaining.Minutes(), remaining.Seconds());
}

std::string CurrenciesInWords(const Price& given, const DefinitionSet* definitions, const ITextsApi* texts) {
  std::string words;
  for (const CurrencyTransactionDefinition& entry : given) {
    // Unknown currencies and amounts of zero or less are skipped, so without definitions the
    // result is empty.
    const auto* currency = definitions ? definitions->Find(entry.CurrencyDefinitionId) : nullptr;
    if (currency == nullptr || entry.Amount <= 0) {
      continue;
    }
    const std::string name = texts ? texts->GetText(currency->Name) : currency->Name;
    // The comma depends on the text so far, not on the index, so a skipped first entry leaves no
    // leading comma.
    words += fmt::format("{}{} {}", words.empty() ? "" : ", ", entry.Amount, name);
  }
  return words;
}

bool ToastConstants::IsIgnoredMessage(std::string_view message) {
  static constexpr std::array<std::string_view, 3> IgnoredMessages = {TooManyRequestsError, MineToasts::AlreadyUnlocked,
                                                                      "Construction with id"};
  for (const auto ignored : IgnoredMessages) {
    if (message == ignored) {
      return true;
    }
  }
  return false;
}

}  // namespace Tavrin::Lumex

// How screens write numbers and times: amounts in plain digits, remaining times on timers, and the texts that are
// never shown as toasts.
#pragma once

#include <string>
#include <string_view>

#include "base/date_time.h"
#include "model/common/definition_set.h"
#include "model/currency/currency.h"
#include "sdk/texts/texts.h"

namespace Tavrin::Lumex {

// "hh:mm" from one hour up, counting every hour of the span, else "mm:ss".
std::string FormatTimer(TimeSpan remaining);

// The currencies given, in words and in their order, such as "5 Common blueprints, 250 Coins"; empty when none.
std::string CurrenciesInWords(const Price& given, const DefinitionSet* definitions, const ITextsApi* texts);

// The game's texts' way of writing a remaining time.
class FormattingHelper {
 public:
  explicit FormattingHelper(const ITextsApi& texts) : texts(texts) {}
  std::string FormatTime(TimeSpan span) const { return texts.FormatTime(span); }
  std::string FormatTimeFull(TimeSpan span) const { return texts.FormatTimeFull(span); }

 private:
  const ITextsApi& texts;
};

namespace ToastConstants {
// Request errors that screens never show as toasts.
bool IsIgnoredMessage(std::string_view message);
}  // namespace ToastConstants

}  // namespace Tavrin::Lumex

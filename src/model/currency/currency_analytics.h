// The "CurrencyChanged" event that every non-zero change of a balance sends, and the rule that picks its cause.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "kernel/log/analytics_event.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

struct CurrencyChangedAnalyticEvent : Kestro::AnalyticsEventOf<CurrencyChangedAnalyticEvent> {
  static constexpr std::string_view Name = "CurrencyChanged";

  std::optional<std::string> Cause;
  std::optional<std::string> CauseSubcategory;
  // The currency definition's name; absent when the definitions lack it.
  std::optional<std::string> Type;
  // True for income, false for a payment.
  bool Source = false;
  std::int32_t Amount = 0;
  std::int32_t Balance = 0;
};
BOOST_DESCRIBE_STRUCT(CurrencyChangedAnalyticEvent, (Kestro::AAnalyticsEvent),
                      (Cause, CauseSubcategory, Type, Source, Amount, Balance))

// The cause given to a whole call overrides, text by text, the cause stored with a transaction. An empty text counts as
// given.
inline TransactionCauseAnalyticData ResolveCause(const TransactionCauseAnalyticData* call,
                                                 const TransactionCauseAnalyticData& own) {
  TransactionCauseAnalyticData resolved = own;
  if (call != nullptr && call->Cause) {
    resolved.Cause = call->Cause;
  }
  if (call != nullptr && call->CauseSubcategory) {
    resolved.CauseSubcategory = call->CauseSubcategory;
  }
  return resolved;
}

}  // namespace Tavrin::Lumex

/*
 * Builds the sentences in two passes: the price's rows are first summed by currency, then each sum
 * is set against the balance and any gap is put into a text template. Without a texts service the
 * keys stand in for the texts.
 */
#include "widgets/controls/refusals.h"

#include <vector>

#include <fmt/format.h>

#include "base/strings.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

namespace {

std::string TextOf(const ITextsApi* texts, std::string_view key) {
  return texts ? texts->GetText(key) : std::string(key);
}

}  // namespace

std::string ShortfallText(const Price& price, const CurrencyCache& balances, const DefinitionSet* definitions,
                          const ITextsApi* texts) {
  // The price's currencies in their order, each with what it asks in all.
  std::vector<std::pair<Id, std::int64_t>> asked;
  // Rows of 30 and 40 in one currency become 70; against a balance of 50 that leaves 20 missing,
  // though either row alone could be paid. A linear search keeps the order in which currencies
  // first appear.
  for (const CurrencyTransactionDefinition& row : price) {
    const Id currencyId = row.DefinitionId();
    const auto found = std::ranges::find(asked, currencyId, &std::pair<Id, std::int64_t>::first);
    if (found == asked.end()) {
      asked.emplace_back(currencyId, row.Amount);
    } else {
      found->second += row.Amount;
    }
  }
  std::string said;
  for (const auto& [currencyId, amount] : asked) {
    const Currency* held = balances.Find(currencyId);
    // A currency with no balance record counts as 0 held, so its whole sum is missing.
    const std::int64_t missing = amount - (held ? held->Amount : 0);
    if (missing <= 0) {
      continue;
    }
    const CurrencyDefinition* currency = definitions ? definitions->Find<CurrencyDefinition>(currencyId) : nullptr;
    // An unknown currency leaves the name empty, but its sentence is still said.
    const std::string name = currency ? TextOf(texts, currency->Name) : std::string();
    std::string sentence = TextOf(texts, RefusalTexts::NeedMore);
    sentence = ReplaceAll(sentence, "{amount}", fmt::format("{}", missing));
    sentence = ReplaceAll(sentence, "{currency}", name);
    said += said.empty() ? sentence : " " + sentence;
  }
  return said;
}

std::string LevelNeededText(std::int32_t level, const ITextsApi* texts) {
  return ReplaceAll(TextOf(texts, RefusalTexts::NeedLevel), "{level}", fmt::format("{}", level));
}

}  // namespace Tavrin::Lumex

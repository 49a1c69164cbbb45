/*
 * Keeps one balance per currency and applies price rows to it one by one, creating a zero balance
 * for a currency not seen before.
 */
#include "client/currency/currency_cache.h"

namespace Tavrin::Lumex {

void CurrencyCache::Replace(const std::vector<Currency>& loaded) {
  balances.clear();
  for (const Currency& currency : loaded) {
    balances.insert_or_assign(currency.CurrencyDefinitionId, currency);
  }
}

Currency& CurrencyCache::Get(Id currencyId) {
  return balances.try_emplace(currencyId, Currency{.CurrencyDefinitionId = currencyId}).first->second;
}

Result CurrencyCache::HasEnoughCurrency(const Price& price) {
  // Reading through Get means that even this check leaves a zero balance behind for an unknown
  // currency, so Find no longer answers null for it.
  const auto* short_ = FindUnaffordable(price, [&](Id currencyId) -> std::int64_t { return Get(currencyId).Amount; });
  return short_ == nullptr ? Result() : Result(std::string(NotEnoughCurrency));
}

void CurrencyCache::ProceedPayment(const Price& price) {
  for (const CurrencyTransactionDefinition& transaction : price) {
    SubtractAmount(Get(transaction.DefinitionId()), transaction.Amount);
  }
}

void CurrencyCache::ProceedIncome(const Price& income) {
  for (const CurrencyTransactionDefinition& transaction : income) {
    AddAmount(Get(transaction.DefinitionId()), transaction.Amount);
  }
}

}  // namespace Tavrin::Lumex

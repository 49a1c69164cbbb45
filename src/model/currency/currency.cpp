/*
 * Changes one balance through the bounded helpers, and checks a whole price or grant against
 * balances that the caller looks up. Both checks first total the rows of each currency, then walk
 * the list again in order, and they change no balance.
 */
#include "model/currency/currency.h"

#include <limits>
#include <unordered_map>

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

void AddAmount(Currency& currency, std::int64_t amount) {
  currency.Amount = BoundedAdd(currency.Amount, amount);
}

void SubtractAmount(Currency& currency, std::int64_t amount) {
  currency.Amount = BoundedSubtract(currency.Amount, amount);
}

bool HasEnough(const Currency* currency, std::int64_t amount) {
  return currency != nullptr && currency->Amount >= amount;
}

const CurrencyTransactionDefinition* FindUnaffordable(const Price& price, FunctionRef<std::int64_t(Id)> balanceOf) {
  std::unordered_map<Id, std::int64_t> totals;
  for (const CurrencyTransactionDefinition& row : price) {
    totals[row.DefinitionId()] += row.Amount;
  }
  for (const CurrencyTransactionDefinition& row : price) {
    // Rows of 60 and 50 against a balance of 100 total 110, so the first is returned although it
    // would fit alone.
    if (totals.at(row.DefinitionId()) > balanceOf(row.DefinitionId())) {
      return &row;
    }
  }
  return nullptr;
}

const CurrencyTransactionDefinition* FindUnholdable(const Price& grant, FunctionRef<std::int64_t(Id)> balanceOf) {
  std::unordered_map<Id, std::int64_t> totals;
  for (const CurrencyTransactionDefinition& row : grant) {
    totals[row.DefinitionId()] += row.Amount;
  }
  for (const CurrencyTransactionDefinition& row : grant) {
    // Summed in 64 bits, so a result beyond the 32-bit range stays visible to the test below.
    const std::int64_t after = balanceOf(row.DefinitionId()) + totals.at(row.DefinitionId());
    if (after > std::numeric_limits<std::int32_t>::max() || after < std::numeric_limits<std::int32_t>::min()) {
      return &row;
    }
  }
  return nullptr;
}

}  // namespace Tavrin::Lumex

// The client's copy of the player's balances, keyed by currency definition id. Answers carry no balances: after a
// successful answer each feature applies the same transactions to this copy that the server applied to its own.
#pragma once

#include <memory>
#include <vector>

#include "base/types/ordered_map.h"
#include "framework/protocol/records.h"
#include "model/currency/currency.h"

namespace Tavrin::Lumex {

class CurrencyCache {
 public:
  void Replace(const std::vector<Currency>& loaded);

  // Never null: a currency the player never held is kept as a zero balance from then on.
  Currency& Get(Id currencyId);
  // Null when the player holds no balance of that currency; nothing is kept for it.
  const Currency* Find(Id currencyId) const { return balances.Find(currencyId); }
  std::vector<Currency> All() const { return ValuesOf(balances); }
  void Remove(Id currencyId) { balances.erase(currencyId); }

  // "UI/Toasts/Currency/NotEnough" when the price cannot be paid; rows of one currency count together.
  Result HasEnoughCurrency(const Price& price);

  void ProceedPayment(const Price& price);
  void ProceedIncome(const Price& income);

 private:
  OrderedMap<Id, Currency> balances;
};

}  // namespace Tavrin::Lumex

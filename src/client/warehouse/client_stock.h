// The client's copy of the player's stock together with its warehouse ledger, which every feature's mirror moves the
// way the server did: a price paid in resources frees their room, resources reserved for take room.
#pragma once

#include <memory>

#include "base/async/event.h"
#include "client/currency/currency_cache.h"
#include "model/common/definition_set.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

class ClientStock {
 public:
  ClientStock(CurrencyCache& balances, const DefinitionSet& definitions)
      : balances(balances), definitions(definitions) {}

  CurrencyCache& Balances() { return balances; }
  // Null before the warehouse was loaded.
  std::shared_ptr<Warehouse>& TheWarehouse() { return warehouse; }
  std::int32_t CapacityBonus() const { return capacityBonus; }
  // Raises CapacityBonusChanged when the bonus is another.
  void SetCapacityBonus(std::int32_t bonus);

  Result HasEnough(const Price& price) { return balances.HasEnoughCurrency(price); }

  // After the server took a price.
  void Paid(const Price& price);
  // After the server granted resources whose room it booked at once.
  void GrantedWithRoom(const Price& income);
  // After the server granted what was booked before, as a train's cargo is at its send.
  void GrantedBooked(const Price& income) { balances.ProceedIncome(income); }
  void Reserve(std::int64_t units);

  // For what shows the warehouse's capacity, which the tester's extra room changes without any balance moving.
  Event<> CapacityBonusChanged;

 private:
  CurrencyCache& balances;
  const DefinitionSet& definitions;
  std::shared_ptr<Warehouse> warehouse;
  std::int32_t capacityBonus = 0;
};

}  // namespace Tavrin::Lumex

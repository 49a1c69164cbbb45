/*
 * Applies each payment or grant to the balances and then, if a warehouse is loaded, to its
 * reserved room.
 */
#include "client/warehouse/client_stock.h"

namespace Tavrin::Lumex {

void ClientStock::Paid(const Price& price) {
  balances.ProceedPayment(price);
  if (warehouse) {
    ReleaseResources(*warehouse, price, [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  }
}

void ClientStock::GrantedWithRoom(const Price& income) {
  balances.ProceedIncome(income);
  if (warehouse) {
    ReserveResources(*warehouse, income, [&](Id id) { return definitions.Find<CurrencyDefinition>(id); });
  }
}

void ClientStock::SetCapacityBonus(std::int32_t bonus) {
  if (bonus == capacityBonus) {
    return;
  }
  // Stored before the event is raised, so a listener that reads CapacityBonus gets the new value.
  capacityBonus = bonus;
  CapacityBonusChanged.Raise();
}

void ClientStock::Reserve(std::int64_t units) {
  if (warehouse) {
    ReserveCapacity(*warehouse, units);
  }
}

}  // namespace Tavrin::Lumex

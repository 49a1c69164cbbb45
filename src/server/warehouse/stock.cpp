/*
 * Moves currency through the teller and keeps the warehouse's booked room in line with it. In both
 * directions the teller goes first, and the ledger changes only once it has succeeded.
 */
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

Result Stock::Pay(Context& context, const Price& price, const TransactionCauseAnalyticData* cause) {
  Result paid = teller.Subtract(context, price, cause);
  if (paid.HasError()) {
    return paid;
  }
  const auto definitionOf = [&](Id id) { return definitions.Find<CurrencyDefinition>(id); };
  // A price without resources skips the warehouse lookup altogether.
  if (ResourceUnits(price, definitionOf) > 0) {
    // When no warehouse is found the payment still stands and no room is released.
    if (const auto warehouse = warehouses.GetWarehouse(context.Session); !warehouse.HasError()) {
      ReleaseResources(*warehouse.Data(), price, definitionOf);
      warehouses.Save();
    }
  }
  return paid;
}

Result Stock::Receive(Context& context, Warehouse& warehouse, const Price& output, std::string_view noRoom) {
  const auto definitionOf = [&](Id id) { return definitions.Find<CurrencyDefinition>(id); };
  // Only resources need room.
  if (!HasCapacityToClaim(warehouse, ResourceUnits(output, definitionOf), warehouses.CapacityBonus(context.Session))) {
    // Refused before the teller is called, so no output is granted.
    return Result(std::string(noRoom));
  }
  Result granted = teller.Add(context, output);
  if (granted.HasError()) {
    return granted;
  }
  ReserveResources(warehouse, output, definitionOf);
  warehouses.Save();
  return granted;
}

}  // namespace Tavrin::Lumex

/*
 * Keeps the count of occupied units in a warehouse and answers whether more will fit. The tests
 * all build on the total capacity with the bonus, while the changes to the count go through
 * ReserveCapacity and ReleaseCapacity, which do not consult those tests.
 */
#include "model/warehouse/warehouse.h"

#include "model/common/bounded.h"

namespace Tavrin::Lumex {

std::int64_t TotalCapacity(const Warehouse& warehouse, std::int32_t bonus) {
  // Widened before adding: 2147483647 with a bonus of 1 gives 2147483648.
  return static_cast<std::int64_t>(warehouse.ResourceCapacity) + bonus;
}

std::int64_t CapacityLeft(const Warehouse& warehouse, std::int32_t bonus) {
  return TotalCapacity(warehouse, bonus) - warehouse.ReservedCapacity;
}

bool HasCapacity(const Warehouse& warehouse, std::int32_t bonus) {
  return CapacityLeft(warehouse, bonus) > 0;
}

bool HasCapacityToClaim(const Warehouse& warehouse, std::int64_t amount, std::int32_t bonus) {
  return CapacityLeft(warehouse, bonus) >= amount;
}

bool HasEnoughSpaceForTrade(const Warehouse& warehouse, std::int64_t released, std::int64_t added, std::int32_t bonus) {
  // A trade that adds no more than it releases passes even when over-filled. Otherwise the end
  // state counts: with 95 of 100 reserved, releasing 5 and adding 10 ends at exactly 100 and fits.
  return released >= added || added - released + warehouse.ReservedCapacity <= TotalCapacity(warehouse, bonus);
}

void ReserveCapacity(Warehouse& warehouse, std::int64_t amount) {
  if (amount > 0) {
    warehouse.ReservedCapacity = BoundedAdd(warehouse.ReservedCapacity, amount);
  }
}

void ReleaseCapacity(Warehouse& warehouse, std::int64_t amount) {
  if (amount <= 0) {
    return;
  }
  // Releasing 50 when 30 are reserved leaves 0.
  warehouse.ReservedCapacity =
      amount < warehouse.ReservedCapacity ? BoundedSubtract(warehouse.ReservedCapacity, amount) : 0;
}

std::int64_t ResourceUnits(const Price& transactions, CurrencyDefinitionLookup definitionOf) {
  std::int64_t units = 0;
  for (const CurrencyTransactionDefinition& transaction : transactions) {
    const CurrencyDefinition* definition = definitionOf(transaction.DefinitionId());
    if (definition != nullptr && definition->IsResource() && transaction.Amount > 0) {
      units += transaction.Amount;
    }
  }
  return units;
}

void ReleaseResources(Warehouse& warehouse, const Price& paid, CurrencyDefinitionLookup definitionOf) {
  ReleaseCapacity(warehouse, ResourceUnits(paid, definitionOf));
}

void ReserveResources(Warehouse& warehouse, const Price& granted, CurrencyDefinitionLookup definitionOf) {
  ReserveCapacity(warehouse, ResourceUnits(granted, definitionOf));
}

}  // namespace Tavrin::Lumex

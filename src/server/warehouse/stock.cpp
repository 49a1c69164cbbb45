#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

Result Stock::Pay(Context& context, const Price& price, const TransactionCauseAnalyticData* cause) {
  Result paid = teller.Subtract(context, price, cause);
  if (paid.HasError()) {
    return paid;
  }
  const auto definitionOf = [&](Id id) { return definitions.Find<CurrencyDefinition>(id); };
  if (ResourceUnits(price, definitionOf) > 0) {
    if (const auto warehouse = warehouses.GetWarehouse(context.Session); !warehouse.HasError) {
      ReleaseResources(**warehouse.Data, price, definitionOf);
      warehouses.Save();
    }
  }
  return paid;
}

}  // namespace Tavrin::Lumex

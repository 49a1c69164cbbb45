// Paying and granting the player's stock together with the warehouse ledger, for the actions that move resources: a
// price paid in resources frees their room, resources granted take room. Plain currencies leave the ledger alone.
#pragma once

#include "model/common/definition_set.h"
#include "server/currency/currency_teller.h"
#include "server/warehouse/warehouse_keeper.h"

namespace Tavrin::Lumex {

class Stock {
 public:
  Stock(CurrencyTeller& teller, WarehouseKeeper& warehouses, const DefinitionSet& definitions)
      : teller(teller), warehouses(warehouses), definitions(definitions) {}

  CurrencyTeller& Teller() { return teller; }

  // The balance test of a payment; it changes nothing.
  Result CanPay(const Session& session, const Price& price) const { return teller.CanPay(session, price); }

  // Pays through the teller, then frees the room of the resources paid.
  Result Pay(Context& context, const Price& price, const TransactionCauseAnalyticData* cause = {});

  // Takes a production's output in when the player's warehouse has room for the resources among it, refusing with
  // `noRoom` otherwise: through the teller, then books their room and saves the warehouse.
  Result Receive(Context& context, Warehouse& warehouse, const Price& output, std::string_view noRoom);

 private:
  CurrencyTeller& teller;
  WarehouseKeeper& warehouses;
  const DefinitionSet& definitions;
};

}  // namespace Tavrin::Lumex

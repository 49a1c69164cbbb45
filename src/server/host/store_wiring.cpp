/*
 * Opens the four store tables, builds the creator and both services over them, then registers the
 * tables to be kept and the services to be served. The creator and the services get the same set
 * of parts, which PartsOf puts together from these repositories and from the economy and level
 * wiring, and both services share the one creator.
 */
#include "server/host/store_wiring.h"

namespace Tavrin::Lumex {

namespace {

StoreParts PartsOf(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, StoreRepository& stores,
                   StoreItemRepository& items, InAppReceiptRepository& receipts) {
  return {.Stores = stores,
          .Items = items,
          .Receipts = receipts,
          .Stock = economy.Stock,
          .Statistics = economy.Collector,
          .Rewards = levels.Rewards,
          .Roller = levels.Experience,
          .Definitions = parts.Definitions,
          .Clock = parts.Environment.Clock};
}

}  // namespace

// Members are built in the order the struct declares them, so the repositories must stay declared
// before the creator, and the creator before the services that take it.
StoreWiring::StoreWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Stores(parts.Table("StoresTable")),
      Items(parts.Table("StoreItemsTable")),
      Receipts(parts.Table("InAppReceiptsTable")),
      CyclicOffers(parts.Table("CyclicOfferTable")),
      Creator(PartsOf(parts, economy, levels, Stores, Items, Receipts)),
      Service(PartsOf(parts, economy, levels, Stores, Items, Receipts), Creator),
      OfferService(CyclicOffers, PartsOf(parts, economy, levels, Stores, Items, Receipts), Creator) {
  parts.Keep(Stores);
  parts.Keep(Items);
  parts.Keep(Receipts);
  parts.Keep(CyclicOffers);
  parts.Serve(Service);
  parts.Serve(OfferService);
}

}  // namespace Tavrin::Lumex

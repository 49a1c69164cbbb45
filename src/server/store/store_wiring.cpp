/*
 * Builds the stores' tables, then the creator, services and offer makers that work on them, and
 * connects these to the server. The tables come first because everything after them holds
 * references into them, and one Creator is shared by the store service and the offer classes. The
 * constructor's body then registers the tables and services and hooks the two offer makers to the
 * statistics collector.
 */
#include "server/store/store_wiring.h"

namespace Tavrin::Lumex {

namespace {

StoreParts PartsOf(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, StoreRepository& stores,
                   StoreItemRepository& items, InAppReceiptRepository& receipts) {
  // The base part comes first, then the fields in the order StoreParts declares them.
  return {RewardingPartsOf(parts, economy, levels), stores, items, receipts, economy.Stock};
}

}  // namespace

// Members are built in the order the header declares them, not the order written here, so a table
// must stay declared above whatever takes it.
StoreWiring::StoreWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Stores(parts.Table("StoresTable")),
      Items(parts.Table("StoreItemsTable")),
      Receipts(parts.Table("InAppReceiptsTable")),
      CyclicOffers(parts.Table("CyclicOfferTable")),
      SpecialOffers(parts.Table("SpecialOfferTable")),
      UpsellOffers(parts.Table("UpsellOfferTable")),
      Creator(PartsOf(parts, economy, levels, Stores, Items, Receipts)),
      Service(PartsOf(parts, economy, levels, Stores, Items, Receipts), Creator, parts.Environment.Receipts),
      OfferService(CyclicOffers, PartsOf(parts, economy, levels, Stores, Items, Receipts), Creator),
      SpecialOfferMaker(SpecialOffers, Creator, PartsOf(parts, economy, levels, Stores, Items, Receipts)),
      UpsellOfferMaker(UpsellOffers, Creator, PartsOf(parts, economy, levels, Stores, Items, Receipts)),
      SpecialOfferServer(SpecialOffers, SpecialOfferMaker, PartsOf(parts, economy, levels, Stores, Items, Receipts)),
      UpsellOfferServer(UpsellOffers, UpsellOfferMaker, PartsOf(parts, economy, levels, Stores, Items, Receipts)) {
  // Going through the base pointer lets one loop keep six tables of different types.
  for (IRepository* repository :
       std::initializer_list<IRepository*>{&Stores, &Items, &Receipts, &CyclicOffers, &SpecialOffers, &UpsellOffers}) {
    parts.Keep(*repository);
  }
  parts.Serve(Service);
  parts.Serve(OfferService);
  parts.Serve(SpecialOfferServer);
  parts.Serve(UpsellOfferServer);
  // Special offers first, then upsell offers, after every counter a request raised.
  economy.Collector.AddTrigger(
      [this](Context& context, const StatisticChangeData& changed) { SpecialOfferMaker(context, changed); });
  // Both triggers capture this, so the wiring must stay at its address for as long as the
  // collector can call them.
  economy.Collector.AddTrigger(
      [this](Context& context, const StatisticChangeData& changed) { UpsellOfferMaker(context, changed); });
}

}  // namespace Tavrin::Lumex

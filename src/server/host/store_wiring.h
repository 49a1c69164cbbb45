// The stores: the players' stores, items and receipts, their creator and the service that sells the items, and the
// cyclic offers that put the day's items into a store.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/host/level_wiring.h"
#include "server/store/cyclic_offer_service.h"
#include "server/store/store_service.h"

namespace Tavrin::Lumex {

struct StoreWiring {
  StoreWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  StoreRepository Stores;
  StoreItemRepository Items;
  InAppReceiptRepository Receipts;
  CyclicOfferRepository CyclicOffers;
  StoreCreator Creator;
  StoreService Service;
  Lumex::CyclicOfferService OfferService;
};

}  // namespace Tavrin::Lumex

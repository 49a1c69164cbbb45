// The stores: the players' stores, items and receipts, their creator and the service that sells the items, and the
// offers that put their items into a store: the day's cyclic offers, and the special and upsell offers that the
// player's statistics bring, whose creators follow the statistics.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/store/cyclic_offer_service.h"
#include "server/store/offer_service.h"
#include "server/store/store_service.h"

namespace Tavrin::Lumex {

struct StoreWiring {
  StoreWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  StoreRepository Stores;
  StoreItemRepository Items;
  InAppReceiptRepository Receipts;
  CyclicOfferRepository CyclicOffers;
  SpecialOfferRepository SpecialOffers;
  UpsellOfferRepository UpsellOffers;
  StoreCreator Creator;
  StoreService Service;
  Lumex::CyclicOfferService OfferService;
  SpecialOfferCreator SpecialOfferMaker;
  UpsellOfferCreator UpsellOfferMaker;
  SpecialOfferService SpecialOfferServer;
  UpsellOfferService UpsellOfferServer;
};

}  // namespace Tavrin::Lumex

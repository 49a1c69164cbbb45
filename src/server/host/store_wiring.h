// The stores: the players' stores, items and receipts, their creator and the service that sells the items.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/host/level_wiring.h"
#include "server/store/store_service.h"

namespace Tavrin::Lumex {

struct StoreWiring {
  StoreWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  StoreRepository Stores;
  StoreItemRepository Items;
  InAppReceiptRepository Receipts;
  StoreCreator Creator;
  StoreService Service;
};

}  // namespace Tavrin::Lumex

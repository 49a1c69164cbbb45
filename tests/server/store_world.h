// The player's stores on the server of a client world: their tables, repositories, creator and service. The offer
// services build on its parts and creator.
#pragma once

#include "server/store/store_service.h"
#include "support/client_world.h"

namespace Tavrin::Lumex::Testing {

struct StoreWorld {
  explicit StoreWorld(ClientWorld& client) : parts{client.Rewarding(), stores, items, receipts, client.world.stock} {}

  std::shared_ptr<MemoryTable> storeTable = std::make_shared<MemoryTable>("StoresTable");
  std::shared_ptr<MemoryTable> itemTable = std::make_shared<MemoryTable>("StoreItemsTable");
  std::shared_ptr<MemoryTable> receiptTable = std::make_shared<MemoryTable>("InAppReceiptsTable");
  StoreRepository stores{storeTable};
  StoreItemRepository items{itemTable};
  InAppReceiptRepository receipts{receiptTable};
  StoreParts parts;
  StoreCreator creator{parts};
  // The store that the client's purchases go through, which validates the receipts of what it sold.
  RecordingBillingPlatform billing;
  StoreService service{parts, creator, &billing};
};

}  // namespace Tavrin::Lumex::Testing

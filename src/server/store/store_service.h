// The stores on the server: the players' stores, items and receipts, the creator that gives a player every authored
// store and item it lacks, and the service that lists them and sells an item for its in-game price, a verified
// receipt, a watched video or nothing, granting its reward table.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "base/clock.h"
#include "model/store/store.h"
#include "platform/services/billing_platform.h"
#include "server/level/player_level_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

class StoreRepository final : public GroupedRepository<Store, &Store::UserId> {
 public:
  explicit StoreRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "store", "user") {}

  std::vector<Pointer> GetStoresByUserId(Id userId) const { return InGroup(userId); }
  Pointer GetStoreByDefinitionId(Id userId, Id storeDefinitionId) const;
};

class StoreItemRepository final : public GroupedRepository<StoreItem, &StoreItem::StoreId> {
 public:
  explicit StoreItemRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "store item", "store") {}

  std::vector<Pointer> GetStoreItemsByStoreId(Id storeId) const { return InGroup(storeId); }
};

class InAppReceiptRepository final : public GroupedRepository<InAppReceipt, &InAppReceipt::UserId> {
 public:
  explicit InAppReceiptRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "receipt", "user") {}

  std::vector<Pointer> GetUserReceipts(Id userId) const { return InGroup(userId); }
  bool HasReceiptWithTransactionId(std::string_view transactionId) const;
};

struct StoreParts : RewardingParts {
  StoreRepository& Stores;
  StoreItemRepository& Items;
  InAppReceiptRepository& Receipts;
  Lumex::Stock& Stock;
};

class StoreCreator {
 public:
  explicit StoreCreator(StoreParts parts) : parts(parts) {}

  // Every authored store and item the player lacks, and the items whose window came round restocked; saves what
  // changed.
  void CreateStores(const Session& session);
  // The player's store of the authored store of that name, making the player's stores first when it is missing; null
  // when no store has the name, or none could be made.
  StoreRepository::Pointer StoreNamed(const Session& session, std::string_view name);
  // A new item in the store for each item the offer lists (one without a definition is passed over), on sale from now
  // and until `end` where one is given; added to the table, not saved, and answered in the list's order.
  std::vector<StoreItemRepository::Pointer> AddOfferItems(const Store& store,
                                                          const std::vector<Selection<StoreItemDefinition>>& listed,
                                                          DateTime now, std::optional<DateTime> end);

 private:
  StoreParts parts;
};

// Adds the offers to a load's answer, each with the store items it sells that are still there.
template <typename Answer, typename Offers>
void AnswerOffers(Answer& answer, const Offers& offers, const StoreItemRepository& items) {
  for (const auto& offer : offers) {
    answer.Offers.push_back(*offer);
    for (const Id id : offer->StoreItemIds) {
      if (const auto item = items.Get(id)) {
        answer.StoreItems.push_back(*item);
      }
    }
  }
}

class StoreService final : public AService<Session, StoreActions::ServiceId> {
 public:
  // `receipts` is the store platform's check of a receipt; with none, as on the desktop, no receipt is valid.
  StoreService(StoreParts parts, StoreCreator& creator, const IReceiptValidator* receipts);

  LoadStoreResult Load(Session& session, const LoadStoreRequest& request);
  StorePurchaseResult PurchaseInGame(Context& context, const PurchaseInGameRequest& request);
  StorePurchaseResult PurchaseInApp(Context& context, const PurchaseInAppRequest& request);
  StorePurchaseResult OnWatchAdFinished(Context& context, const WatchAdFinishedRequest& request);

 private:
  struct Found {
    std::shared_ptr<StoreItem> Item;
    const StoreItemDefinition* Definition = nullptr;
    // The item as it stands now, its window restocked if it came round.
    StoreItem Current;
  };
  // The player's own item of that id, sold that way (or the alternative), with its definition; the refusal otherwise.
  DataResult<Found> Find(const Session& session, Id itemId, StoreItemPriceType way,
                         std::optional<StoreItemPriceType> alternative = {}) const;
  // Grants the item's reward and counts the purchase; a refusal of the grant changes nothing.
  StorePurchaseResult Grant(Context& context, Found& found, const Price& price);

  StoreParts parts;
  StoreCreator& creator;
  const IReceiptValidator* receipts;
};

}  // namespace Tavrin::Lumex

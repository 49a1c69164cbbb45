// The client end of the stores: the player's stores and items as the last load answered them, the store's products
// for real money, and the purchases by in-game price, by the store's billing or by a watched video, each mirrored into
// the balances, the warehouse ledger and the item. The purchase helper runs one purchase at a time the way its item is
// sold, and leaves a gacha to the screen that rolls it.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/warehouse/client_stock.h"
#include "framework/navigation/event_builder.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/common/definition_set.h"
#include "model/store/store.h"
#include "platform/services/billing_platform.h"

namespace Tavrin::Lumex {

class StoreServiceFacade final : public FeatureFacade<StoreActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// One item as the screens see it; the item is the API's copy, so later purchases show.
struct StoreItemModel {
  const StoreItemDefinition* Definition = nullptr;
  std::shared_ptr<const StoreItem> Item;
  // The store's product of an in-app item; none until the products are loaded, or where the store lacks it.
  std::optional<StoreProduct> IAPProduct;

  bool IsClaimed() const { return StoreRules::IsClaimed(*Item, *Definition); }
  bool IsExpired(DateTime now) const { return StoreRules::IsExpired(*Item, now); }
  std::optional<TimeSpan> TryGetTimeLeft(DateTime now) const { return StoreRules::TryGetTimeLeft(*Item, now); }
};

class StoreApi final : public AApi<StoreServiceFacade> {
 public:
  // Without billing no product loads and an in-app purchase is refused; without the level API, experience that a
  // reward grants waits for the level's next load.
  StoreApi(ClientServices services, ClientStock& stock, const DefinitionSet& definitions,
           IBillingPlatform* billing = nullptr, PlayerLevelApi* levels = nullptr);

  // Makes the player's stores on the server's side at the first load. An answer with an error keeps what was cached.
  Task<Result> Load();
  bool IsLoaded() const { return loaded; }

  // The items of the store with that key, in the store's order, then those its offers added; empty, after logging, for
  // a store the player lacks.
  std::vector<StoreItemModel> GetStoreContent(std::string_view storeKey) const;
  // Items that offers put into the player's stores, and those that went with them.
  void TakeItems(const std::vector<StoreItem>& taken, const std::vector<Id>& removed);
  // Rewards then reach the client's trains, dispatchers and chests too, and are reported as received.
  void SetRewards(RewardApi* api) { rewards = api; }
  // Whether the player has bought anything for real money.
  bool IsPayer() const { return payer; }

  // Buys the item by its in-game price at that index, for nothing when it is free, or through the store's billing. The
  // source, with the item's name, is where the reward's experience came from.
  Task<StorePurchaseResult> Purchase(StoreItemModel model, std::int32_t priceIndex, std::string source = "Store");
  // After the item's rewarded video was watched.
  Task<StorePurchaseResult> WatchedAd(StoreItemModel model, std::string source = "Store");

 private:
  Task<StorePurchaseResult> PurchaseInApp(StoreItemModel model, std::string source);
  void Mirror(const StorePurchaseResult& answer, const std::string& source);

  const IClock& clock;
  ClientStock& stock;
  const DefinitionSet& definitions;
  IBillingPlatform* billing;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  std::vector<Store> stores;
  std::map<Id, std::shared_ptr<StoreItem>> items;
  std::map<std::string, StoreProduct> products;
  bool payer = false;
  bool loaded = false;
  Logger logger = LogManager::GetLogger("StoreApi");
};

// Raised on the bus a purchase was started with, once it went through: the item, the answer and the price index.
struct PurchaseStoreItemCompletedEvent {
  StoreItemModel ItemModel;
  StorePurchaseResult Result;
  std::int32_t PriceIndex = 0;
};

// Raised on the bus a purchase was started with, in its place, for a gacha item: the screen that shows the gacha rolls
// it.
struct BuyGachaItemEvent {
  StoreItemModel ItemModel;
  std::int32_t PriceIndex = 0;
};

// Whether an item sold for an in-game price asks the player first.
enum class PurchaseConfirmation { Skip, Ask };

// Runs the purchases of the shop's widgets, one at a time, by the way each item is sold.
class PurchaseHelper final : public Lifetime {
 public:
  // Shows the rewarded video of a placement and calls back once it was watched.
  using ShowVideo = std::function<void(std::string placement, std::function<void()> watched)>;
  // Asks the player whether to buy the item for its price at that index; true to buy.
  using Confirm = std::function<Task<bool>(const StoreItemModel& model, std::int32_t priceIndex)>;

  PurchaseHelper(StoreApi& store, ShowVideo showVideo) : store(store), showVideo(std::move(showVideo)) {}

  // Without it, an item that asks for a confirmation is bought at once.
  void SetConfirmation(Confirm value) { confirm = std::move(value); }

  // A gacha item, rolled by the screen that shows it: the item and the price index. Nothing is bought.
  Event<const StoreItemModel&, std::int32_t> BuyGachaItem;
  // A purchase that went through: the item, the answer and the price index.
  Event<const StoreItemModel&, const StorePurchaseResult&, std::int32_t> PurchaseCompleted;
  // A purchase that failed, with its text.
  Event<const std::string&> PurchaseFailed;

  // Buys by the item's way: after its video, at once when it is free or sold for money, and for an in-game price at
  // once or after the player's yes. A gacha item is then handed to `BuyGachaItemEvent` on the bus instead. A purchase
  // that went through raises `PurchaseStoreItemCompletedEvent` there; the bus may be null. Refused, with a warning,
  // while another purchase runs. The source, with the item's name, is what the reward is counted as.
  void Buy(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex,
           PurchaseConfirmation confirmation);
  bool IsPurchasing() const { return purchasing; }

  static bool IsGacha(const StoreItemDefinition& definition);
  // The ads placement whose video pays for an item bought with one.
  static std::string VideoPlacement(const StoreItemDefinition& definition);

 private:
  Task<> ConfirmThenBuy(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex);
  void Continue(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex, bool watched);
  Task<> Run(StoreItemModel model, EventBuilder* bus, std::string source, std::int32_t priceIndex, bool watched);

  StoreApi& store;
  ShowVideo showVideo;
  Confirm confirm;
  bool purchasing = false;
  Logger logger = LogManager::GetLogger("PurchaseHelper");
};

}  // namespace Tavrin::Lumex

// The stores: authored stores of items, each sold for an in-game price, for real money, for a rewarded video or for
// nothing, within a purchase limit and a time window that may come round again, and granting a reward table. The
// player's stores and items are made by the store's first load; receipts of real-money purchases are kept so that each
// grants once.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/action.h"
#include "framework/protocol/records.h"
#include "model/common/empty_request.h"
#include "model/common/selection.h"
#include "model/currency/currency.h"
#include "model/reward/reward_table.h"
#include "model/statistics/statistic.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

enum class StoreItemPriceType { InGame = 0, InApp = 1, Video = 2, Free = 3 };
BOOST_DESCRIBE_ENUM(StoreItemPriceType, InGame, InApp, Video, Free)

struct StoreAvailabilityDefinition {
  // Purchases per window; 0 or less: no limit.
  std::int32_t LimitedCount = 0;
  // How long the item is sold from the start of its window; 0 or less: for ever.
  std::int32_t DurationInSeconds = 0;
  // A new window, with the purchases restored, starts this long after the last began; 0 or less: never.
  std::int32_t RestockInSeconds = 0;
};
BOOST_DESCRIBE_STRUCT(StoreAvailabilityDefinition, (), (LimitedCount, DurationInSeconds, RestockInSeconds))

struct StoreItemDefinition {
  Tavrin::Id Id = 0;
  std::string Name;
  std::string DisplayName;
  std::string ItemNameKey;
  Asset2DKeyDefinition IconSprite;
  Asset2DKeyDefinition IconSpriteSpecialOfferButton;
  // The widget that shows the item.
  Asset3DKeyDefinition PrefabKey;
  // Offers of a higher priority are shown first.
  std::int32_t Priority = 0;
  StoreItemPriceType PriceType = StoreItemPriceType::InGame;
  // The in-game prices the item may be bought for, chosen by index.
  std::vector<Price> Prices;
  // The store's product, for an in-app item.
  std::string ProductId;
  Selection<RewardTableDefinition> RewardTable;
  StoreAvailabilityDefinition AvailabilityDefinition;
  // A gacha's count of purchases, and every how many of them the guaranteed trains come; -1: every time.
  Selection<StatisticDefinition> GachaStatistic;
  std::int32_t GachaStatisticCount = 0;
  std::vector<Selection<TrainDefinition>> GuaranteedTrains;
};
BOOST_DESCRIBE_STRUCT(StoreItemDefinition, (),
                      (Id, Name, DisplayName, ItemNameKey, IconSprite, IconSpriteSpecialOfferButton, PrefabKey,
                       Priority, PriceType, Prices, ProductId, RewardTable, AvailabilityDefinition, GachaStatistic,
                       GachaStatisticCount, GuaranteedTrains))

struct StoreDefinition {
  Tavrin::Id Id = 0;
  // The store key the screens ask for, such as "BattlePass".
  std::string Name;
  std::vector<Selection<StoreItemDefinition>> StoreItems;
};
BOOST_DESCRIBE_STRUCT(StoreDefinition, (), (Id, Name, StoreItems))

struct Store {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  Selection<StoreDefinition> DefinitionId;

  friend bool operator==(const Store&, const Store&) = default;
};
BOOST_DESCRIBE_STRUCT(Store, (), (Id, UserId, DefinitionId))

struct StoreItemAvailability {
  // Purchases left in this window; meaningless without a limit.
  std::int32_t RemainingCount = 0;
  DateTime WindowStart;
  // None: sold for ever.
  std::optional<DateTime> EndTime;

  friend bool operator==(const StoreItemAvailability&, const StoreItemAvailability&) = default;
};
BOOST_DESCRIBE_STRUCT(StoreItemAvailability, (), (RemainingCount, WindowStart, EndTime))

struct StoreItem {
  Tavrin::Id Id = 0;
  Tavrin::Id StoreId = 0;
  Selection<StoreItemDefinition> Definition;
  StoreItemAvailability Availability;
  std::int32_t PurchaseCount = 0;

  friend bool operator==(const StoreItem&, const StoreItem&) = default;
};
BOOST_DESCRIBE_STRUCT(StoreItem, (), (Id, StoreId, Definition, Availability, PurchaseCount))

// A real-money purchase that was granted.
struct InAppReceipt {
  Tavrin::Id Id = 0;
  Tavrin::Id UserId = 0;
  std::string TransactionId;
  std::string ProductId;
  Tavrin::Id StoreItemId = 0;
  DateTime Date;
};
BOOST_DESCRIBE_STRUCT(InAppReceipt, (), (Id, UserId, TransactionId, ProductId, StoreItemId, Date))

// The rules of an item that both sides run.
namespace StoreRules {
// A new item's availability, its window starting now.
StoreItemAvailability NewAvailability(const StoreItemDefinition& definition, DateTime now);
// Starts the window that runs now when the last one has come round; answers whether it did.
bool Restock(StoreItem& item, const StoreItemDefinition& definition, DateTime now);
bool IsLimited(const StoreItemDefinition& definition);
// Sold out in this window.
bool IsClaimed(const StoreItem& item, const StoreItemDefinition& definition);
// Past its end; the end itself belongs to the window.
bool IsExpired(const StoreItem& item, DateTime now);
// Only for an item that ends.
std::optional<TimeSpan> TryGetTimeLeft(const StoreItem& item, DateTime now);
// The refusal of a purchase by this way of paying, or none.
std::optional<std::string> CheckPurchase(const StoreItem& item, const StoreItemDefinition& definition,
                                         StoreItemPriceType way, DateTime now);
// After a purchase.
void Purchased(StoreItem& item, const StoreItemDefinition& definition);
}  // namespace StoreRules

namespace StoreTexts {
inline constexpr std::string_view ItemNotFound = "UI/Toasts/Store/NotFound";
inline constexpr std::string_view Expired = "UI/Toasts/Store/Expired";
inline constexpr std::string_view SoldOut = "UI/Toasts/Store/SoldOut";
inline constexpr std::string_view WrongWayToPay = "UI/Toasts/Store/NotForSale";
inline constexpr std::string_view WrongPrice = "UI/Toasts/Store/WrongPrice";
inline constexpr std::string_view ReceiptUsed = "UI/Toasts/Store/ReceiptUsed";
inline constexpr std::string_view WrongProduct = "UI/Toasts/Store/WrongProduct";
inline constexpr std::string_view PurchaseRunning = "Previous purchasing still in progress";
inline constexpr std::string_view PurchaseCause = "StorePurchase";
std::string StoreNotFound(std::string_view key);
}  // namespace StoreTexts

using LoadStoreRequest = EmptyRequest;

struct [[nodiscard]] LoadStoreResult : Result {
  std::vector<Store> Stores;
  std::vector<StoreItem> StoreItems;
  bool IsPayer = false;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(LoadStoreResult, (Result), (Stores, StoreItems, IsPayer))

struct PurchaseInGameRequest {
  Tavrin::Id StoreItemId = 0;
  std::int32_t PriceIndex = 0;
};
BOOST_DESCRIBE_STRUCT(PurchaseInGameRequest, (), (StoreItemId, PriceIndex))

struct PurchaseInAppRequest {
  Tavrin::Id StoreItemId = 0;
  std::string ProductId;
  std::string TransactionId;
  std::string Receipt;
};
BOOST_DESCRIBE_STRUCT(PurchaseInAppRequest, (), (StoreItemId, ProductId, TransactionId, Receipt))

struct WatchAdFinishedRequest {
  Tavrin::Id StoreItemId = 0;
};
BOOST_DESCRIBE_STRUCT(WatchAdFinishedRequest, (), (StoreItemId))

struct [[nodiscard]] StorePurchaseResult : Result {
  std::optional<Lumex::Reward> Reward;
  // The item after the purchase.
  std::optional<Lumex::StoreItem> StoreItem;
  // What was paid in game currencies.
  Lumex::Price Price;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(StorePurchaseResult, (Result), (Reward, StoreItem, Price))

struct StoreActions : ServiceActions<18> {
  static constexpr Action<LoadStoreRequest, LoadStoreResult> Load{1};
  static constexpr Action<PurchaseInGameRequest, StorePurchaseResult> PurchaseInGame{2};
  static constexpr Action<PurchaseInAppRequest, StorePurchaseResult> PurchaseInApp{3};
  static constexpr Action<WatchAdFinishedRequest, StorePurchaseResult> OnWatchAdFinished{4};
};

}  // namespace Tavrin::Lumex

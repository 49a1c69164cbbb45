// What each tab of the shop sells, and which of it the player has seen there: the shop marks a tab, and the map its
// shop button, while a tab holds an item on sale that the player has not seen in it. What was seen is kept in the
// preferences, by store item id.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "client/store/store_api.h"
#include "model/store/cyclic_offer.h"
#include "model/store/offer.h"
#include "platform/preferences.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

class IShopViewManager {
 public:
  virtual ~IShopViewManager() = default;
  virtual bool AnyNotificationActive() const = 0;
};

class ShopViewManager final : public IShopViewManager {
 public:
  static constexpr std::string_view SeenKey = "Shop-SeenItems";
  // The stores of the offers' tab.
  static constexpr std::string_view OfferStores[] = {SpecialOffersStoreName, CyclicOffersStoreName,
                                                     UpsellOffersStoreName};
  static constexpr std::string_view GachaStorePrefix = "GachaTrains_";

  // Without preferences what was seen is forgotten with the game.
  ShopViewManager(const StoreApi& store, const IClock& clock, Preferences* preferences = nullptr);

  // The items a tab sells, in its order: the offers still on sale by priority, and every other store's items as the
  // store lists them. The gacha's tab is the map's own store; tabs without stores sell nothing.
  std::vector<StoreItemModel> TabItems(std::string_view tabKey, std::string_view mapName = {}) const;

  bool AnyNotificationActive() const override;
  bool IsNotificationActive(std::string_view tabKey) const;
  // The player saw what the tab sells now.
  void MarkSeen(std::string_view tabKey);

 private:
  static bool OnSale(const StoreItemModel& model, DateTime now);

  const StoreApi& store;
  const IClock& clock;
  Preferences* preferences;
  std::set<Id> seen;
};

}  // namespace Tavrin::Lumex

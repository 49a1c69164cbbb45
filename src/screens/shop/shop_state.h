// The shop: tabs of offers, coins, gems, dispatchers and the fortune wheel (and the map's train gacha where the game
// has its screen, and the battle pass while a season runs), each a row of item widgets that buy through the purchase
// helper. Opened on a tab, it shows that tab, or centres the item it is asked for. A purchase redraws the items and the
// top bar; the fortune wheel's widget opens the wheel, the battle pass's the pass or its premium offer, and a crate's
// "i" its odds.
#pragma once

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/store/store_api.h"
#include "framework/navigation/displayable.h"
#include "screens/battle_pass/battle_pass_track.h"
#include "screens/gacha/train_preview_events.h"
#include "screens/shop/shop_view.h"
#include "widgets/destination/destination_services.h"
#include "widgets/events/main_screen_events.h"
#include "widgets/events/screen_events.h"
#include "widgets/shop/shop_view_manager.h"

namespace Tavrin::Lumex {

namespace ShopScreenTexts {
inline constexpr const char* Title = "UI/States/Shop/Title";
inline constexpr const char* Empty = "UI/States/Shop/Empty";
inline constexpr const char* Source = "Shop";
}  // namespace ShopScreenTexts

// What the shop works with; unset members are taken from the common locator.
struct ShopScreenServices {
  DestinationServices Common;
  StoreApi* Store = nullptr;
  PurchaseHelper* Purchases = nullptr;
  ShopViewManager* Seen = nullptr;
  IBattlePassApi* BattlePass = nullptr;
  // Whether the game has the screen of that name; the registration sets it where it is unset.
  std::function<bool(const std::string&)> HasScreen;
  // The name of the map shown, whose train gacha the shop sells.
  std::function<std::string()> MapName;

  void FillFromLocator();
  ShopItemServices Items() const;
};
BOOST_DESCRIBE_STRUCT(ShopScreenServices, (), (Common, Store, Purchases, Seen, BattlePass))

class ShopViewController final : public ViewController<ShopView> {
 public:
  explicit ShopViewController(const ShopScreenServices* services) : services(services) {}
  ~ShopViewController() override;

  // The tab's items; the item named (by its name or its text key) is centred, and none, or an empty name, shows the
  // row from its start.
  Task<> ShowTab(std::string tabKey, std::string itemName);
  // Sets every widget up again, as a purchase left its item.
  Task<> RefreshWidgets();
  void RefreshNotifications();

  const std::string& CurrentTab() const { return currentTab; }
  // The tabs the shop shows, in their row's order.
  std::vector<std::string> AvailableTabs() const;
  bool IsAvailable(const std::string& tabKey) const;
  const std::vector<Ref<AShopItemWidget>>& Widgets() const { return widgets; }

 protected:
  void OnBackButton() override;
  std::string OnGetViewKey() const override { return "ShopView"; }
  void OnTimerTick() override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> TickWidgets();
  void Clear();
  void SelectTabButton(const std::string& tabKey);

  const ShopScreenServices* services;
  std::string currentTab;
  std::vector<Ref<AShopItemWidget>> widgets;
  Ref<ShopItemFortuneWheelWidget> wheelWidget;
  Ref<ShopItemBattlePassWidget> passWidget;
  bool ticking = false;
};

class ShopScreenState final : public DisplayableOf<ShopViewController> {
 public:
  ShopScreenState(ViewVortexManager& manager, ShopScreenServices services);
  ~ShopScreenState() override;

  std::any ParseDeeplinkData(std::string text) override;

 protected:
  void OnEventRegister(EventBuilder& events) override;
  Task<> OnTransitionIn(TransitionInfoPtr info) override;
  Task<> OnTransitionOut(TransitionInfoPtr info) override;

 private:
  Task<> OnChangeTab(ShopChangeTabEvent event);
  void OnOpenShopWindow(const ShopScreenOpenEvent& event);
  Task<> OnPurchaseCompleted(PurchaseStoreItemCompletedEvent event);
  void OnFortuneWheelOpen(const FortuneWheelOpenEvent& /*event*/);
  void OnBuyGachaItem(const BuyGachaItemEvent& event);
  // The odds of a crate whose "i" was pressed.
  void OnShowGachaContent(const ShowGachaContentEvent& event);
  void OnOpenBattlePass(const BattlePassOpenEvent& /*event*/);
  void OnShowBattlePassOfferDialog(const BattlePassOfferDialogOpenEvent& /*event*/) {
    Detach(ShowBattlePassOfferDialog());
  }
  // The premium offer over the shop, which buys on the shop's bus.
  Task<> ShowBattlePassOfferDialog();
  void OnScreenClose(const ScreenCloseEvent& /*event*/) { SwitchToPreviousCheckpoint(); }

  ShopScreenServices services;
};

}  // namespace Tavrin::Lumex

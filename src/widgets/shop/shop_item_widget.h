// The parts that every screen selling store items shares: the buy section, which writes its button from the item (sold
// out, ended, for a video, free, for money or for an in-game price), the timer section of an item that ends, and the
// base of the item widgets, which a screen sets up with an item and its event bus and which buys through the purchase
// helper. The shop, the train gacha and the battle pass derive their item widgets from it. Also the question asked
// before an in-game price is paid, and the scroll to an item.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/clock.h"
#include "base/types/ref.h"
#include "client/ads/ads_manager.h"
#include "client/currency/currency_cache.h"
#include "client/store/store_api.h"
#include "engine/scene/frame_loop.h"
#include "framework/navigation/event_builder.h"
#include "framework/services/object_pool.h"
#include "model/common/definition_set.h"
#include "sdk/texts/texts.h"
#include "widgets/controls/ui_button.h"
#include "widgets/dialogs/dialog_manager.h"
#include "widgets/dialogs/toast_manager.h"

namespace Tavrin::Lumex {

namespace ShopTexts {
inline constexpr const char* Claimed = "UI/States/Shop/Claimed";
inline constexpr const char* Expired = "UI/States/Shop/Expired";
inline constexpr const char* Free = "UI/States/Shop/Free";
inline constexpr const char* WatchAd = "UI/States/Shop/WatchAd";
// The buy button of an item that only money buys, where nothing can be bought for money.
inline constexpr const char* NotSoldHere = "UI/States/Shop/NotSoldHere";
inline constexpr const char* EndsIn = "UI/States/Shop/EndsIn";
inline constexpr const char* ConfirmPurchase = "UI/States/Shop/ConfirmPurchase";
inline constexpr const char* Buy = "UI/States/Shop/Buy";
inline constexpr const char* Cancel = "UI/States/Shop/Cancel";
inline constexpr const char* WatchAdIcon = "Icon_WatchAds";
// Said once a purchase is made, {0} what it gave.
inline constexpr const char* Purchased = "UI/Toasts/Store/Purchased";
}  // namespace ShopTexts

// Says in a toast what a purchase gave in currencies; the trains and chests it gives show screens of their own.
void SayPurchased(const std::optional<Reward>& reward, const DefinitionSet* definitions, const ITextsApi* texts,
                  ToastManager* toasts);

// The name of an item's buy button, by which a player's script taps it: "Buy_" and what the item is, which is its
// stored name unless that name says something else.
std::string BuyTargetName(const StoreItemDefinition& item);

// Opens the fortune wheel; the shop's wheel widget raises it.
struct FortuneWheelOpenEvent {};

// A free item claimed from a widget whose screen claims it itself, at that price index.
struct ClaimShopItemEvent {
  StoreItemModel ItemModel;
  std::int32_t PriceIndex = 0;
};

// An item claimed after a video, from a widget whose screen claims it itself.
struct WatchAdClaimShopItemEvent {
  StoreItemModel ItemModel;
};

// What the item widgets read and buy through; the screen fills it. A member left null is not used.
struct ShopItemServices {
  const DefinitionSet* Definitions = nullptr;
  const ITextsApi* Texts = nullptr;
  const IClock* Clock = nullptr;
  PurchaseHelper* Purchases = nullptr;
  // The player's balances: a price they cannot pay looks refused and names what it lacks. Without them every price
  // looks payable, and the purchase's answer says what it lacked.
  const CurrencyCache* Balances = nullptr;
  // Asked whether a video item's video can be shown: while none can, its button looks refused and says so.
  AdsManager* Ads = nullptr;

  std::string Text(std::string_view key) const { return Texts ? Texts->GetText(key) : std::string(key); }
  // The icon of the currency of a price's first amount; empty when there is none.
  std::string IconOf(const Price& price) const;
};

// How a buy section shows its item.
enum class BuySectionKind { Claimed, Expired, Video, Free, InApp, NotSoldHere, InGame };

class BuySection : public Behaviour {
 public:
  Ref<UIIconStrokeAmountButton> buyButton;
  // Why the button takes no taps, under it; optional.
  Ref<Label> noteText;

  UIIconStrokeAmountButton& BuyButton() const { return *buyButton; }
  // Writes the button's caption, price and state from the item; the click action is left as it is.
  Task<> Setup(StoreItemModel model, std::string adsButtonText, ShopItemServices services);
  BuySectionKind Kind() const { return kind; }

  static BuySectionKind KindOf(const StoreItemModel& model, DateTime now);

 private:
  BuySectionKind kind = BuySectionKind::InGame;
};
BOOST_DESCRIBE_STRUCT(BuySection, (), (buyButton, noteText))

class TimerSection : public Behaviour {
 public:
  Ref<SceneObject> timerGroup;
  Ref<Label> timerText;
  // The state text in a label of its own, when the section does not write both into one; optional.
  Ref<Label> stateText;
  // The state text, a blank and the time in the timer's one label.
  bool useOneText = true;
  // The time alone, without the state text.
  bool showTimeOnly = false;

  // Writes the time left, formatted, with the state text as the section is set to, and shows or hides the timer.
  void SetupTimerSection(TimeSpan timeLeft, const std::string& state, bool show, const ITextsApi* texts);
  // Writes the timer's text as it stands.
  void SetTimerText(std::string text) { timerText->SetText(std::move(text)); }
};
BOOST_DESCRIBE_STRUCT(TimerSection, (), (timerGroup, timerText, stateText, useOneText, showTimeOnly))

// The base of the shop's item widgets: an item's name, picture, buy section and timer. Setting it up binds the buy
// button to the purchase helper with the screen's bus.
class AShopItemWidget : public Pooling::Poolable {
 public:
  Ref<Label> itemName;
  // Optional parts.
  Ref<UIAddressableImage> itemIcon;
  Ref<BuySection> buySection;
  Ref<TimerSection> timerSection;
  // Whether an in-game price asks the player first.
  bool confirmPurchase = true;
  // The analytics source of the purchases.
  std::string purchaseSource = "Shop";

  virtual Task<> Setup(StoreItemModel model, EventBuilder* bus, ShopItemServices services);
  // Redraws the timer, and the buy section once the item ends.
  virtual Task<> OnTimerTick();
  const StoreItemModel& ItemModel() const { return model; }
  bool IsSetUp() const { return model.Definition != nullptr; }

 protected:
  // A press of the buy button; the helper buys at price index 0 by default.
  virtual void OnBuyPressed();
  void OnDespawn() override;
  Task<> RefreshBuySection();

  EventBuilder* Bus() const { return bus; }
  const ShopItemServices& Services() const { return services; }

 private:
  StoreItemModel model;
  EventBuilder* bus = nullptr;
  ShopItemServices services;
  std::optional<BuySectionKind> shownKind;
};
BOOST_DESCRIBE_STRUCT(AShopItemWidget, (),
                      (itemName, itemIcon, buySection, timerSection, confirmPurchase, purchaseSource))

// The plain item card: the base's parts and the amount of the reward's first row.
class ShopItemWidget : public AShopItemWidget {
 public:
  static constexpr const char* AssetKey = "Shop_Item";

  Ref<Label> rewardAmount;

  Task<> Setup(StoreItemModel model, EventBuilder* bus, ShopItemServices services) override;
};
BOOST_DESCRIBE_STRUCT(ShopItemWidget, (AShopItemWidget), (rewardAmount))

// Asks in the confirmation dialog whether to buy the item for its price at that index: true for yes, false for no or a
// dialog that could not open.
Task<bool> AskToConfirmPurchase(DialogManager* dialogs, ShopItemServices services, StoreItemModel model,
                                std::int32_t priceIndex);

namespace ScrollViewFocusFunctions {
// The normalised position that centres the item in the scroll view, clamped to the content. The item lies in a holder
// that spans the scroll view's content.
glm::vec2 PositionCentring(const ScrollView& scrollView, const SceneObject& item);
// Centres the item at once.
void FocusOnItem(ScrollView& scrollView, const SceneObject& item);
// Moves there, easing out, at `speed` times the real frame time a frame; ends with TaskCancelled when the scroll view
// goes first.
Task<> FocusOnItem(FrameLoop* loop, Ref<ScrollView> scrollView, Ref<SceneObject> item, float speed);
}  // namespace ScrollViewFocusFunctions

}  // namespace Tavrin::Lumex

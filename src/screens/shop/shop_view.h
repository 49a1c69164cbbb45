// The shop screen's view: its title, the top bar and the close button, a row of tab buttons, each marked while its tab
// holds an item the player has not seen there, and the shown tab's row of item widgets.
#pragma once

#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "client/battle_pass/battle_pass_api.h"
#include "framework/navigation/displayable.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/visuals/images.h"

namespace Tavrin::Lumex {

// Asks for a tab of the shop.
struct ShopChangeTabEvent {
  std::string TabKey;
};

// One tab's button with its marker.
class ShopTabButton : public Behaviour {
 public:
  std::string tabKey;
  Ref<UIButton> button;
  Ref<SceneObject> badge;
  // Tinted while its tab is shown.
  Ref<SceneObject> selected;
};
BOOST_DESCRIBE_STRUCT(ShopTabButton, (), (tabKey, button, badge, selected))

// The fortune wheel's tab: a picture of the wheel and the button that opens it.
class ShopItemFortuneWheelWidget : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "Shop_FortuneWheel";

  Ref<UIButton> openButton;

  void Setup(EventBuilder& bus);

 protected:
  void OnDespawn() override;
};
BOOST_DESCRIBE_STRUCT(ShopItemFortuneWheelWidget, (), (openButton))

// The battle pass's tab: the season's picture, how long it still runs, and the button that leads to the pass once
// its premium is the player's, or to the premium offer before.
class ShopItemBattlePassWidget : public Pooling::Poolable {
 public:
  static constexpr const char* AssetKey = "Shop_BattlePass";
  static constexpr const char* OpenText = "UI/States/Shop/BattlePass/Open";
  static constexpr const char* GetPremiumText = "UI/States/Shop/BattlePass/GetPremium";

  Ref<UIAddressableImage> seasonImage;
  Ref<TimerSection> timerSection;
  Ref<UIButton> openButton;

  Task<> Setup(EventBuilder* bus, const IBattlePassApi* pass, ShopItemServices services);
  // Counts the season down.
  void OnTimerTick();

 protected:
  void OnDespawn() override;

 private:
  const IBattlePassApi* pass = nullptr;
  ShopItemServices services;
};
BOOST_DESCRIBE_STRUCT(ShopItemBattlePassWidget, (), (seasonImage, timerSection, openButton))

class ShopView : public GameView {
 public:
  Ref<UIButton> closeScreenBtn;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<Label> titleTxt;
  std::vector<Ref<ShopTabButton>> tabButtons;
  Ref<ScrollView> itemsScroll;
  Ref<SceneObject> itemsContainer;
  // Shown while the tab has nothing to sell.
  Ref<Label> emptyText;
};
BOOST_DESCRIBE_STRUCT(ShopView, (),
                      (closeScreenBtn, currencyWidgetController, titleTxt, tabButtons, itemsScroll, itemsContainer,
                       emptyText))

}  // namespace Tavrin::Lumex

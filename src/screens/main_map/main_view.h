// The main map's interface over the world: the player's level, the top bar, the tracked quest, the chest button, the
// season's button and the buttons to the other screens. Its parts are placed by its prefab; code reaches them through
// these fields.
#pragma once

#include <boost/describe.hpp>

#include "framework/navigation/view_provider.h"
#include "screens/battle_pass/battle_pass_dialogs.h"
#include "screens/live_ops/live_ops_widgets.h"
#include "widgets/controls/notification_button.h"
#include "widgets/controls/player_level_widget.h"
#include "widgets/controls/train_dispatcher_widget.h"
#include "widgets/controls/ui_button.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

// The button of the gacha chests waiting to be opened, with their count.
class GatchaChestWidget : public Behaviour {
 public:
  Ref<Label> gatchaAmountText;
  Ref<UIButton> gatchaChestButton;

  // "3x".
  void SetAmountText(std::int32_t amount);
};
BOOST_DESCRIBE_STRUCT(GatchaChestWidget, (), (gatchaAmountText, gatchaChestButton))

class MainView : public GameView {
 public:
  Ref<UINotificationButton> btnShop;
  Ref<UIButton> btnSettings;
  Ref<UINotificationButton> btnQuestLog;
  Ref<UINotificationButton> btnAchievements;
  Ref<UINotificationButton> btnMegaBox;
  Ref<UINotificationButton> btnDepotPreview;
  Ref<CurrencyWidgetController> currencyWidgetController;
  Ref<WarehouseWidgetController> warehouseWidgetController;
  Ref<GatchaChestWidget> gatchaChestWidget;
  // Where the tracked quest's widget is spawned.
  Ref<SceneObject> questWidgetContainer;
  Ref<UINotificationButton> switchMapButton;
  Ref<PlayerLevelWidget> playerLevelWidget;
  // The continent's dispatchers: how many are out, and the way to their window.
  Ref<TrainDispatcherExpandableWidget> trainDispatcherWidget;
  // The season's button, shown while a season runs or is in its down time.
  Ref<BattlePassWidgetMainScreen> battlePassWidget;
  // The live event's button, shown while an event is announced, runs or has just ended.
  Ref<LiveOpsWidgetMainScreen> liveOpsWidget;
  // The timed offer of the highest priority, with its picture and the time it has left; hidden without one.
  Ref<UIIconButton> btnOffer;
  Ref<Label> offerTimer;
};
BOOST_DESCRIBE_STRUCT(MainView, (),
                      (btnShop, btnSettings, btnQuestLog, btnAchievements, btnMegaBox, btnDepotPreview,
                       currencyWidgetController, warehouseWidgetController, gatchaChestWidget, questWidgetContainer,
                       switchMapButton, playerLevelWidget, trainDispatcherWidget, battlePassWidget, liveOpsWidget,
                       btnOffer, offerTimer))

}  // namespace Tavrin::Lumex

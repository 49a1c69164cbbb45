/*
 * Registers the top bar's behaviour types, each under its class name, so that they can be found by
 * name.
 */
#include "widgets/top_bar/top_bar_behaviours.h"

#include "widgets/top_bar/shop_daily_reward_widget.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void AddTopBarBehaviours(BehaviourTypes& types) {
  // The fields named in braces are references that their controllers test for null before use.
  types.Add<CurrencyWidgetController>("CurrencyWidgetController", {"momentContainer"});
  types.Add<CurrencyInteractiveWidgetController>("CurrencyInteractiveWidgetController", {"momentContainer"});
  AddByTypeName<CurrencyInteractiveWidget, ShopDailyRewardWidget, ProgressBarAmount>(types);
  types.Add<WarehouseWidgetController>("WarehouseWidgetController", {"emptyText", "collapseButton"});
}

}  // namespace Tavrin::Lumex

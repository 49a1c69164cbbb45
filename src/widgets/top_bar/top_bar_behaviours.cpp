#include "widgets/top_bar/top_bar_behaviours.h"

#include "widgets/top_bar/shop_daily_reward_widget.h"
#include "widgets/top_bar/warehouse_widget.h"
#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

void AddTopBarBehaviours(BehaviourTypes& types) {
  types.Add<CurrencyWidgetController>("CurrencyWidgetController", {"momentContainer"});
  types.Add<CurrencyInteractiveWidgetController>("CurrencyInteractiveWidgetController", {"momentContainer"});
  types.Add<CurrencyInteractiveWidget>("CurrencyInteractiveWidget");
  types.Add<ShopDailyRewardWidget>("ShopDailyRewardWidget");
  types.Add<ProgressBarAmount>("ProgressBarAmount");
  types.Add<WarehouseWidgetController>("WarehouseWidgetController", {"emptyText", "collapseButton"});
}

}  // namespace Tavrin::Lumex

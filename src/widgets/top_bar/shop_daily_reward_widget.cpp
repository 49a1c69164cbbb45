#include "widgets/top_bar/shop_daily_reward_widget.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void ShopDailyRewardWidget::ToggleBuyButtons(bool buy, bool claim, bool claimed, bool locked) {
  button->Object().SetActive(buy);
  claimButton->Object().SetActive(claim);
  claimedLabel->SetActive(claimed);
  lockedIcon->SetActive(locked);
}

}  // namespace Tavrin::Lumex

/*
 * Applies the four flags one to one and independently, so a default Shown hides all four parts.
 */
#include "widgets/top_bar/shop_daily_reward_widget.h"

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

void ShopDailyRewardWidget::ToggleBuyButtons(const Shown& shown) {
  button->Object().SetActive(shown.Buy);
  claimButton->Object().SetActive(shown.Claim);
  claimedLabel->SetActive(shown.Claimed);
  lockedIcon->SetActive(shown.Locked);
}

}  // namespace Tavrin::Lumex

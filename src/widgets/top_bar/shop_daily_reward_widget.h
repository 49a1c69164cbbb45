// A shop tile for a daily reward: the counter and buy button of an interactive currency widget, with a claim button, a
// "claimed" label and a lock icon, of which the tile shows the ones that fit the reward's state.
#pragma once

#include <boost/describe.hpp>

#include "widgets/top_bar/widget_controller.h"

namespace Tavrin::Lumex {

class ShopDailyRewardWidget final : public CurrencyInteractiveWidget {
 public:
  Ref<UIButton> claimButton;
  Ref<SceneObject> claimedLabel;
  Ref<SceneObject> lockedIcon;

  // Shows or hides the buy button, the claim button, the claimed label and the lock, in that order.
  void ToggleBuyButtons(bool buy, bool claim, bool claimed, bool locked);
};
BOOST_DESCRIBE_STRUCT(ShopDailyRewardWidget, (CurrencyInteractiveWidget), (claimButton, claimedLabel, lockedIcon))

}  // namespace Tavrin::Lumex

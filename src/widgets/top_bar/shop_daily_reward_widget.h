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

  // Which of the buy button, the claim button, the claimed label and the lock show.
  struct Shown {
    bool Buy = false;
    bool Claim = false;
    bool Claimed = false;
    bool Locked = false;
  };
  void ToggleBuyButtons(const Shown& shown);
};
BOOST_DESCRIBE_STRUCT(ShopDailyRewardWidget, (CurrencyInteractiveWidget), (claimButton, claimedLabel, lockedIcon))

}  // namespace Tavrin::Lumex

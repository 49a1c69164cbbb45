#include "screens/fortune_wheel/fortune_wheel_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/fortune_wheel/fortune_wheel_screen_names.h"

namespace Tavrin::Lumex {

void RegisterFortuneWheelScreen(ViewVortexManager& navigation, FortuneWheelScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<FortuneWheelState>(ScreenNames::FortuneWheel, services));
}

void AddFortuneWheelBehaviours(BehaviourTypes& types) {
  types.Add<FortuneWheelView>("FortuneWheelView");
  types.Add<FortuneWheelContentComponent>("FortuneWheelContentComponent");
  types.Add<FortuneWheelComponent>("FortuneWheelComponent");
  types.Add<FortuneWheelTab>("FortuneWheelTab");
  types.Add<FortuneWheelIAPDialog>("FortuneWheelIAPDialog", {"headerText"});
  types.Add<FortuneWheelIAPComponent>("FortuneWheelIAPComponent");
  types.Add<FortuneWheelRewardsPreviewDialog>("FortuneWheelRewardsPreviewDialog", {"headerText"});
  types.Add<FortuneWheelRewardPreviewComponent>("FortuneWheelRewardPreviewComponent");
}

}  // namespace Tavrin::Lumex

/*
 * Registers the fortune wheel's state under its screen name, over the services it is to use, and
 * adds the behaviour types of the wheel's view, panels, tiles and dialogs.
 */
#include "screens/fortune_wheel/fortune_wheel_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/fortune_wheel/fortune_wheel_screen_names.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterFortuneWheelScreen(ViewVortexManager& navigation, FortuneWheelScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<FortuneWheelState>(ScreenNames::FortuneWheel, services));
}

void AddFortuneWheelBehaviours(BehaviourTypes& types) {
  AddByTypeName<FortuneWheelView, FortuneWheelContentComponent, FortuneWheelComponent, FortuneWheelTab,
                FortuneWheelIAPComponent, FortuneWheelRewardPreviewComponent>(types);
  // The dialogs are added one by one, as each also passes headerText.
  types.Add<FortuneWheelIAPDialog>("FortuneWheelIAPDialog", {"headerText"});
  types.Add<FortuneWheelRewardsPreviewDialog>("FortuneWheelRewardsPreviewDialog", {"headerText"});
}

}  // namespace Tavrin::Lumex

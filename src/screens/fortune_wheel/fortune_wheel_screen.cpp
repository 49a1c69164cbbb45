#include "screens/fortune_wheel/fortune_wheel_screen.h"

namespace Tavrin::Lumex {

void RegisterFortuneWheelScreen(ViewVortexManager& navigation, FortuneWheelScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "FortuneWheelState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        FortuneWheelScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<FortuneWheelState>(manager, std::move(made));
      }});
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

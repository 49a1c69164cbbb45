/*
 * Registers the pin behaviours with the BehaviourTypes it is given, in a single function. Most
 * animation widgets and a few other behaviours pass a list of names along with their type, while
 * the rest go through AddByTypeName without one. The registered strings are what prefabs attach
 * by, so they have to stay in step with the prefabs when a class is renamed.
 */
#include "world/pins/pin_types.h"

#include "widgets/widget_types.h"
#include "world/pins/animation_widget.h"
#include "world/pins/pin_view.h"
#include "world/pins/quality_switchers.h"
#include "world/pins/raycast_enablers.h"
#include "world/pins/tapable_text_show_component.h"
#include "world/pins/world_pins_manager.h"

namespace Tavrin::Lumex {

void AddPinBehaviours(BehaviourTypes& types) {
  // Names shared by all the animation widgets below; with() appends them, so a new widget's call
  // lists only its own.
  const std::vector<std::string> visibility{"visibilityGroup", "root"};
  // Takes its list by value and extends that copy, leaving the shared names unchanged:
  // {"UpgradeIcon", "IndicatorLocked"} becomes those two followed by "visibilityGroup" and "root".
  const auto with = [&](std::vector<std::string> more) {
    more.insert(more.end(), visibility.begin(), visibility.end());
    return more;
  };
  types.Add<WorldPinsManager>("WorldPinsManager", {"mainCamera"});
  types.Add<DestinationPinView>("DestinationPinView", {"animator", "animationWidget"});
  types.Add<PinTimerComponent>("PinTimerComponent", {"timerFill"});
  types.Add<QuestProgressComponent>("QuestProgressComponent", {"fillAdditional"});
  AddByTypeName<ScrollingAnimationComponent, ShaderMaskingComponent, PinRecipe, PinRecipeGroup,
                TapableTextShowComponent, QualityBasedObjectSwitcher, QualityBasedPinsSwitcher, ImageRaycastEnabler,
                AddressableImageRaycastEnabler, AddressableRaycastEnablerList>(types);
  types.Add<BonusAnimationWidget>("BonusAnimationWidget",
                                  with({"Checkmark", "Icon", "RaysParticles", "PinCanvasGroup", "Timer"}));
  types.Add<DestinationAnimationWidget>("DestinationAnimationWidget", with({"UpgradeIcon", "IndicatorLocked"}));
  types.Add<MineAnimationWidget>("MineAnimationWidget",
                                 with({"IndicatorCheckmark", "IndicatorDelivery", "IndicatorLocked"}));
  types.Add<QuestAnimationWidget>(
      "QuestAnimationWidget",
      with({"Circle", "IndicatorCheckmarkBig", "IndicatorLockedBig", "Indicators", "IndicatorCheckmark",
            "IndicatorDelivery", "PinRibbon", "ProgressBar", "Timer", "ValueLabel", "Avatar"}));
  types.Add<RefineryAnimationWidget>("RefineryAnimationWidget",
                                     with({"Checkmark", "DeliveryIndicator", "RefiningCog"}));
}

}  // namespace Tavrin::Lumex

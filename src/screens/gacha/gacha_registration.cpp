/*
 * Makes the reward reveal known to the game in two separate steps: its view and card components
 * are added by type name, and its state is registered under the reveal's screen name with the
 * given services.
 */
#include "screens/gacha/gacha_registration.h"

#include "framework/navigation/screen_registration.h"
#include "screens/gacha/gacha_screen_names.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void AddGachaScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<GachaRewardView, ClaimGachaRewardCardComponent, TrainGachaRewardCardPoolable,
                GearsGachaRewardCardPoolable>(types);
}

void RegisterGachaScreens(ViewVortexManager& navigation, GachaScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<GachaRewardState>(
      ScreenNames::GachaReveal, services,
      DisplayableOptions{.DisplayableType = DisplayableType::Screen, .CheckpointOptions = {.IgnoreCheckpoint = true}}));
}

}  // namespace Tavrin::Lumex

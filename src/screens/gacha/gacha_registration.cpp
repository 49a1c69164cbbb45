#include "screens/gacha/gacha_registration.h"

#include "framework/navigation/screen_registration.h"
#include "screens/gacha/gacha_screen_names.h"

namespace Tavrin::Lumex {

void AddGachaScreenBehaviours(BehaviourTypes& types) {
  types.Add<GachaRewardView>("GachaRewardView");
  types.Add<ClaimGachaRewardCardComponent>("ClaimGachaRewardCardComponent");
  types.Add<TrainGachaRewardCardPoolable>("TrainGachaRewardCardPoolable");
  types.Add<GearsGachaRewardCardPoolable>("GearsGachaRewardCardPoolable");
}

void RegisterGachaScreens(ViewVortexManager& navigation, GachaScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<GachaRewardState>(
      ScreenNames::GachaReveal, services,
      DisplayableOptions{.DisplayableType = DisplayableType::Screen, .CheckpointOptions = {.IgnoreCheckpoint = true}}));
}

}  // namespace Tavrin::Lumex

#include "screens/gacha/gacha_registration.h"

namespace Tavrin::Lumex {

void AddGachaScreenBehaviours(BehaviourTypes& types) {
  types.Add<GachaRewardView>("GachaRewardView");
  types.Add<ClaimGachaRewardCardComponent>("ClaimGachaRewardCardComponent");
  types.Add<TrainGachaRewardCardPoolable>("TrainGachaRewardCardPoolable");
  types.Add<GearsGachaRewardCardPoolable>("GearsGachaRewardCardPoolable");
}

void RegisterGachaScreens(ViewVortexManager& navigation, GachaScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "GachaRewardState",
      .Options = {.DisplayableType = DisplayableType::Screen, .CheckpointOptions = {.IgnoreCheckpoint = true}},
      .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        GachaScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<GachaRewardState>(manager, std::move(made));
      }});
}

}  // namespace Tavrin::Lumex

#include "screens/battle_pass/battle_pass_screen.h"

namespace Tavrin::Lumex {

void RegisterBattlePassScreen(ViewVortexManager& navigation, BattlePassScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = BattlePassScreen::Name, .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        BattlePassScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<BattlePassState>(manager, std::move(made));
      }});
}

void AddBattlePassScreenBehaviours(BehaviourTypes& types) {
  types.Add<BattlePassView>("BattlePassView");
  types.Add<BattlePassRewardController>("BattlePassRewardController");
  types.Add<BattlePassLeftContainerController>("BattlePassLeftContainerController");
  types.Add<BattlePassRewardWidget>("BattlePassRewardWidget");
  types.Add<BattlePassStageWidget>("BattlePassStageWidget");
  types.Add<FinalRewardWidget>("FinalRewardWidget");
  types.Add<BattlePassEndedDialog>("BattlePassEndedDialog");
  types.Add<BattlePassInfoDialog>("BattlePassInfoDialog");
  types.Add<BattlePassShopItemWidget>("BattlePassShopItemWidget");
  types.Add<BattlePassPremiumOfferDialog>("BattlePassPremiumOfferDialog");
  types.Add<RewardContentWidget>("RewardContentWidget");
  types.Add<BattlePassPremiumOfferContentDialog>("BattlePassPremiumOfferContentDialog");
  types.Add<BattlePassSpeedupDialog>("BattlePassSpeedupDialog");
  types.Add<BattlePassWidgetMainScreen>("BattlePassWidgetMainScreen");
}

}  // namespace Tavrin::Lumex

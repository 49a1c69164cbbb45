/*
 * Registers the battle pass state under its screen name, built over the given services, and enters
 * the behaviours of its view and dialogs into the type table under their type names.
 */
#include "screens/battle_pass/battle_pass_screen.h"

#include "framework/navigation/screen_registration.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterBattlePassScreen(ViewVortexManager& navigation, BattlePassScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<BattlePassState>(BattlePassScreen::Name, services));
}

void AddBattlePassScreenBehaviours(BehaviourTypes& types) {
  // A behaviour class newly placed on these prefabs has to join this list.
  AddByTypeName<BattlePassView, BattlePassRewardController, BattlePassLeftContainerController, BattlePassRewardWidget,
                BattlePassStageWidget, FinalRewardWidget, BattlePassEndedDialog, BattlePassInfoDialog,
                BattlePassShopItemWidget, BattlePassPremiumOfferDialog, RewardContentWidget,
                BattlePassPremiumOfferContentDialog, BattlePassSpeedupDialog, BattlePassWidgetMainScreen>(types);
}

}  // namespace Tavrin::Lumex

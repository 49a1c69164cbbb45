/*
 * Connects the refinery screen to the navigation and registers its behaviours under the names
 * given here.
 */
#include "screens/refinery/refinery_screen.h"

#include "framework/host/common_locator.h"
#include "framework/navigation/screen_registration.h"
#include "widgets/events/screen_events.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

// RefineryState::Open reads its opening event under the same ScreenNames::Refinery, so the two
// must change together; with another name here, Open would be asking for the event of a different
// screen.
void RegisterRefineryScreen(ViewVortexManager& navigation, RefineryScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<RefineryState>(ScreenNames::Refinery, services));
}

void AddRefineryScreenBehaviours(BehaviourTypes& types) {
  types.Add<RefineryView>("RefineryView", {"sfxTrigger", "refineryName", "upgradeComponent", "resultSlot"});
  types.Add<RefineryProductionSlotPoolable>("RefineryProductionSlotPoolable", {"animator"});
  types.Add<RefineryLockedProductionSlotComponent>("RefineryLockedProductionSlotComponent", {"costIcon"});
  types.Add<RefineryRecipeSlot>("RefineryRecipeSlot", {"selected"});
  types.Add<RefineryResultSlot>("RefineryResultSlot");
  types.Add<RefineryUpgradeComponent>("RefineryUpgradeComponent", {"maxLevelText"});
  types.Add<UpgradeRefineryDialog>("UpgradeRefineryDialog", {"cancel", "headerText"});
}

}  // namespace Tavrin::Lumex

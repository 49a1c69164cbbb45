/*
 * Registers the mine screen and its view behaviour, and completes the services each opening works
 * with. Values already set by the caller are kept; the onboarding gate and the clock are filled in
 * last.
 */
#include "screens/mine/mine_screen.h"

#include "framework/host/common_locator.h"
#include "framework/host/locator_fill.h"
#include "framework/navigation/screen_registration.h"
#include "widgets/events/screen_events.h"
#include "widgets/onboarding/onboarding_gates.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {

void MineScreenServices::FillFromLocator() {
  FillDescribedFromLocator(*this);
  if (!IsPastMainOnboardingStep) {
    if (auto onboarding = CommonLocator::Global().TryGet<OnboardingApi>()) {
      IsPastMainOnboardingStep = MainOnboardingGate(std::move(onboarding), Continent);
    }
  }
  // The clock the mines are settled by.
  if (!Common.Clock && Mines) {
    // Must follow the general fill, which may be what provides Mines. A clock the caller has set
    // stays.
    Common.Clock = &Mines->Clock();
  }
}

void RegisterMineScreen(ViewVortexManager& navigation, MineScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<MineState>(ScreenNames::Mine, services));
}

void AddMineScreenBehaviours(BehaviourTypes& types) {
  types.Add<MineView>("MineView", {"sfxTrigger", "stockCaption", "stepCaption"});
}

}  // namespace Tavrin::Lumex

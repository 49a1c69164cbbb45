#include "screens/debug/debug_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/debug/debug_menu.h"
#include "screens/debug/debug_screen_names.h"

namespace Tavrin::Lumex {

void RegisterDebugScreen(ViewVortexManager& navigation, DebugScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<DebugState>(ScreenNames::Debug, services));
}

void AddDebugScreenBehaviours(BehaviourTypes& types) {
  types.Add<DebugView>("DebugView");
  types.Add<DebugWidget>("DebugWidget");
  types.Add<CurrencyGroupPoolable>("CurrencyGroupPoolable");
  types.Add<DebugMenuViewController>("DebugMenuViewController", {"content", "popup", "viewModel"});
  types.Add<DebugMenuPasswordPopup>("DebugMenuPasswordPopup");
  types.Add<DebugMenuViewModel>("DebugMenuViewModel");
  types.Add<DebugSectionConsoleView>("DebugSectionConsoleView");
  types.Add<DebugSectionDebugView>("DebugSectionDebugView");
  types.Add<DebugSectionOnboardingView>("DebugSectionOnboardingView");
  types.Add<DebugSectionMiscView>("DebugSectionMiscView");
  types.Add<DebugSectionSystemInfoView>("DebugSectionSystemInfoView", {"sysLabel"});
}

}  // namespace Tavrin::Lumex

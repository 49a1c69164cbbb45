/*
 * Hands the debug screen to the navigation and adds the behaviours of the debug screen and menu to
 * the behaviour types. Most go in by their type name alone; the menu controller and the system
 * report section are added apart, each with a list of field names.
 */
#include "screens/debug/debug_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/debug/debug_menu.h"
#include "screens/debug/debug_screen_names.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterDebugScreen(ViewVortexManager& navigation, DebugScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<DebugState>(ScreenNames::Debug, services));
}

void AddDebugScreenBehaviours(BehaviourTypes& types) {
  AddByTypeName<DebugView, DebugWidget, CurrencyGroupPoolable, DebugMenuPasswordPopup, DebugMenuViewModel,
                DebugSectionConsoleView, DebugSectionDebugView, DebugSectionOnboardingView, DebugSectionMiscView>(
      types);
  types.Add<DebugMenuViewController>("DebugMenuViewController", {"content", "popup", "viewModel"});
  types.Add<DebugSectionSystemInfoView>("DebugSectionSystemInfoView", {"sysLabel"});
}

}  // namespace Tavrin::Lumex

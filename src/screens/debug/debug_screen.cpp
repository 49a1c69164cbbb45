#include "screens/debug/debug_screen.h"

#include "screens/debug/debug_menu.h"

namespace Tavrin::Lumex {

void RegisterDebugScreen(ViewVortexManager& navigation, DebugScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "DebugState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        DebugScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<DebugState>(manager, std::move(made));
      }});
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

#include "screens/mega_box/mega_box_screen.h"

namespace Tavrin::Lumex {

void RegisterMegaBoxScreen(ViewVortexManager& navigation, MegaBoxScreenServices services) {
  navigation.RegisterDisplayable(DisplayableDefinition{
      .Name = "MegaBoxState", .Make = [services](ViewVortexManager& manager) -> std::unique_ptr<Displayable> {
        MegaBoxScreenServices made = services;
        made.FillFromLocator();
        return std::make_unique<MegaBoxScreen::MegaBoxState>(manager, std::move(made));
      }});
}

void AddMegaBoxBehaviours(BehaviourTypes& types) {
  types.Add<MegaBoxView>("MegaBoxView");
  types.Add<MegaBoxStagePoolable>("MegaBoxStagePoolable");
  types.Add<MegaBoxInProgressComponent>("MegaBoxInProgressComponent");
  types.Add<MegaBoxCompletedComponent>("MegaBoxCompletedComponent");
}

}  // namespace Tavrin::Lumex

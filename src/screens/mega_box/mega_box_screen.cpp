#include "screens/mega_box/mega_box_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/mega_box/mega_box_screen_names.h"

namespace Tavrin::Lumex {

void RegisterMegaBoxScreen(ViewVortexManager& navigation, MegaBoxScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<MegaBoxScreen::MegaBoxState>(ScreenNames::MegaBox, services));
}

void AddMegaBoxBehaviours(BehaviourTypes& types) {
  types.Add<MegaBoxView>("MegaBoxView", {"noVideoText"});
  types.Add<MegaBoxStagePoolable>("MegaBoxStagePoolable");
  types.Add<MegaBoxInProgressComponent>("MegaBoxInProgressComponent");
  types.Add<MegaBoxCompletedComponent>("MegaBoxCompletedComponent");
}

}  // namespace Tavrin::Lumex

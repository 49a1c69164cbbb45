/*
 * Registers the screen's state together with the services it is made over, and enters its
 * behaviours in the type table: the view under a written-out name, the other three through their
 * type names.
 */
#include "screens/mega_box/mega_box_screen.h"

#include "framework/navigation/screen_registration.h"
#include "screens/mega_box/mega_box_screen_names.h"
#include "widgets/widget_types.h"

namespace Tavrin::Lumex {

void RegisterMegaBoxScreen(ViewVortexManager& navigation, MegaBoxScreenServices services) {
  navigation.RegisterDisplayable(MadeOverServices<MegaBoxScreen::MegaBoxState>(ScreenNames::MegaBox, services));
}

void AddMegaBoxBehaviours(BehaviourTypes& types) {
  types.Add<MegaBoxView>("MegaBoxView", {"noVideoText"});
  AddByTypeName<MegaBoxStagePoolable, MegaBoxInProgressComponent, MegaBoxCompletedComponent>(types);
}

}  // namespace Tavrin::Lumex

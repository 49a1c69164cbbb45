// How the game takes the depot and the train detail screen in.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/depot/depot_services.h"

namespace Tavrin::Lumex {

void AddDepotScreenBehaviours(BehaviourTypes& types);
// The depot and the train detail are screens; what the services leave unset comes from the locator at each opening.
void RegisterDepotScreens(ViewVortexManager& navigation, DepotScreenServices services = {});

}  // namespace Tavrin::Lumex

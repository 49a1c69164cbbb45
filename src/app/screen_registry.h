// Every screen and window of the game, registered with the navigation in one fixed order, and the behaviours that
// their prefabs attach by name.
#pragma once

#include <string>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin::Lumex {

// Registers every screen folder's screens, in the one order of the folders; answers the screen that the map-loading
// screen opens once the map stands.
std::string RegisterScreens(ViewVortexManager& navigation);

// The behaviours of the same folders' prefabs.
void AddScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

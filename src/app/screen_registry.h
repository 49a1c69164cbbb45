// Every screen and window of the game, registered with the navigation in one fixed order, and the behaviours that
// their prefabs attach by name.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin::Lumex {

// The screen the map-loading screen opens once the map stands; empty while no such screen is registered.
std::string RegisterScreens(ViewVortexManager& navigation);

void AddScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

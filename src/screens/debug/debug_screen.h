// How the game gets the debug screen and the debug menu: the screen's registration with the navigation and the
// behaviours of their prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/debug/debug_state.h"

namespace Tavrin::Lumex {

// Registers "DebugState", which only the debug menu's debug section opens. What the services leave unset each new
// screen takes from the locator.
void RegisterDebugScreen(ViewVortexManager& navigation, DebugScreenServices services = {});

void AddDebugScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

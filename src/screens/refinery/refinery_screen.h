// How the game gets the refinery screen: its registration with the navigation and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/refinery/refinery_state.h"
#include "world/environment/destinations/refinery_environment.h"

namespace Tavrin::Lumex {

// Registers "RefineryState", which opens with a RefineryScreenOpenEvent or the deep link
// "RefineryState=<refinery definition id>". What the services leave unset each new screen takes from the common
// locator.
void RegisterRefineryScreen(ViewVortexManager& navigation, RefineryScreenServices services = {});

void AddRefineryScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

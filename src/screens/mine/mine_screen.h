// How the game gets the mine screen: its registration with the navigation and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/mine/mine_state.h"
#include "world/environment/destinations/mine_environment.h"

namespace Tavrin::Lumex {

// Registers "MineState", which opens with a MineScreenOpenEvent or the deep link "MineState=<mine definition id>".
// What the services leave unset each new screen takes from the common locator.
void RegisterMineScreen(ViewVortexManager& navigation, MineScreenServices services = {});

void AddMineScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

// The mega box's registration: its screen, opened from the map with no data, and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/mega_box/mega_box_state.h"

namespace Tavrin::Lumex {

void RegisterMegaBoxScreen(ViewVortexManager& navigation, MegaBoxScreenServices services = {});
void AddMegaBoxBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

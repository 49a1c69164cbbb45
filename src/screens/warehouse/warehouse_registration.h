// How the game takes the warehouse screen and its resource detail window in.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin::Lumex {

void AddWarehouseScreenBehaviours(BehaviourTypes& types);

// The warehouse is a screen without checkpoint options; the detail window opens over it.
void RegisterWarehouseScreens(ViewVortexManager& navigation);

}  // namespace Tavrin::Lumex

// How the game gets the building site's screen and the cut scene of its stages: their registrations with the
// navigation and the behaviours of their prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/delivery/delivery_state.h"

namespace Tavrin::Lumex {

// Registers "ConstructionState", which opens with a ConstructionScreenOpenEvent or the deep link
// "ConstructionState=<site definition id>", and "CutSceneState", which is never a checkpoint.
void RegisterConstructionScreens(ViewVortexManager& navigation, DeliveryScreenServices services = {});

void AddConstructionScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

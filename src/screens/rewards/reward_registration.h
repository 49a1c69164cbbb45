// How the game takes the reward screens in: the behaviours their prefabs attach, and the screens themselves.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"

namespace Tavrin::Lumex {

void AddRewardScreenBehaviours(BehaviourTypes& types);

// Registers the basic, reward graph, gacha chest, quest and level-up reward screens, and the level-up reward's offer in
// the common locator. None of the screens is ever a checkpoint, so going back from one always leaves it.
void RegisterRewardScreens(ViewVortexManager& navigation);

}  // namespace Tavrin::Lumex

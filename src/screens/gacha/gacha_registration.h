// How the game takes the gacha reward reveal in.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/gacha/gacha_reward_state.h"

namespace Tavrin::Lumex {

void AddGachaScreenBehaviours(BehaviourTypes& types);
// The reveal is a screen that is never a checkpoint; what the services leave unset comes from the locator.
void RegisterGachaScreens(ViewVortexManager& navigation, GachaScreenServices services = {});

}  // namespace Tavrin::Lumex

// The fortune wheel's registration: its screen, opened from the shop with no data, and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/fortune_wheel/fortune_wheel_state.h"

namespace Tavrin::Lumex {

void RegisterFortuneWheelScreen(ViewVortexManager& navigation, FortuneWheelScreenServices services = {});
void AddFortuneWheelBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

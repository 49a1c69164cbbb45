// The battle pass's registration: its screen and the behaviours of its prefabs and dialogs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/battle_pass/battle_pass_state.h"

namespace Tavrin::Lumex {

void RegisterBattlePassScreen(ViewVortexManager& navigation, BattlePassScreenServices services = {});
void AddBattlePassScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

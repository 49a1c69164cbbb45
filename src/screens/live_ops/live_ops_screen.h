// The live event's registration: its screen, its quests' screen and the behaviours of their prefabs and dialog.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/delivery/delivery_state.h"
#include "screens/live_ops/live_ops_state.h"

namespace Tavrin::Lumex {

// Registers "LiveOpsState" and "LiveOpsEventQuestState", which opens with a LiveOpsEventQuestScreenOpenEvent or the
// deep link "LiveOpsEventQuestState=<quest id>". What the services leave unset each new screen takes from the locator.
void RegisterLiveOpsScreens(ViewVortexManager& navigation, LiveOpsScreenServices services = {},
                            DeliveryScreenServices questServices = {});
void AddLiveOpsScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

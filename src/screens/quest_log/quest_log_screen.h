// How the game gets the quest log: its registration with the navigation and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/quest_log/quest_log_state.h"

namespace Tavrin::Lumex {

// Registers "QuestLogState", a screen and a checkpoint. What the services leave unset each new screen takes from the
// locator; what the log keeps across openings lives as long as the registration.
void RegisterQuestLogScreen(ViewVortexManager& navigation, QuestLogScreenServices services = {});

void AddQuestLogBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

// How the game gets the quest screen: its registration with the navigation and the behaviours of its prefabs.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/quest/quest_state.h"

namespace Tavrin::Lumex {

// Registers "QuestState", a screen and a checkpoint, which opens with an OpenQuestScreenEvent or the deep link
// "QuestState=<section key>". What the services leave unset each new screen takes from the locator.
void RegisterQuestScreen(ViewVortexManager& navigation, QuestScreenServices services = {});

void AddQuestScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

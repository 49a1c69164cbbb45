// How the game gets the quest station screen: its registration with the navigation, and the behaviours of the prefabs
// that it shares with the building sites' screen.
#pragma once

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/delivery/delivery_state.h"

namespace Tavrin::Lumex {

// Registers "QuestStationState", which opens with a QuestStationScreenOpenEvent or the deep link
// "QuestStationState=<station definition id>". What the services leave unset each new screen takes from the locator.
void RegisterQuestStationScreen(ViewVortexManager& navigation, DeliveryScreenServices services = {});

// The quest stations' and building sites' parts: their views, panels, rewards, givers and train cards.
void AddDeliveryScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

// Every screen and window of the game, registered with the navigation in one fixed order, and the behaviours that
// their prefabs attach by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/dispatcher/dispatcher_cards.h"
#include "screens/main_map/main_screen_names.h"
#include "screens/main_map/main_state.h"
#include "screens/quest_log/quest_log_state.h"
#include "screens/train_follow/train_follow_behaviours.h"
#include "widgets/destination/resource_destination.h"

namespace Tavrin::Lumex {

// Registers every screen folder's screens, in the one order of the folders; answers the screen that the map-loading
// screen opens once the map stands.
MainScreen RegisterScreens(ViewVortexManager& navigation);

// The screen that the pins of a placed kind open, by the kind's type text.
struct KindScreen {
  std::string_view Type;
  std::string_view Screen;
};

// The kinds' screens that the screen folders declare, in the folders' order.
std::vector<KindScreen> KindScreens();

// The events that the folders open over the map, and the collects on their kinds' pins that open their screens, in the
// folders' order.
std::vector<MapOpener> MapOpeners();

// The rows that the folders' kinds declare in the screens that every kind shares, in the folders' order: the cards of
// the dispatchers' window, the panels of a followed train, the quest log's givers, and the producers of resources.
std::vector<const DispatcherCardKind*> DispatcherCardKinds();
std::vector<const TrainFollowKind*> TrainFollowKinds();
std::vector<const QuestLogGiver*> QuestLogGivers();
// The kinds that produce resources, which the way to a missing resource's producer asks in this order.
ResourceProducerKinds ResourceProducers();

// The folders under screens/ that have a row, in the rows' order; a folder that lends more than one row stands once
// for each.
std::vector<std::string_view> RegisteredScreenFolders();

// The behaviours of the same folders' prefabs.
void AddScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

// The map-loading screen's name and what it opens with: nothing, the sign that the game has just started, or the live
// event's quest that the main map opens once the quest's map stands.
#pragma once

#include "framework/navigation/screen.h"
#include "widgets/events/start_events.h"
#include "world/environment/destinations/live_ops_quest_environment.h"

namespace Tavrin::Lumex {

namespace ScreenNames {
inline constexpr Screen<Plain, AppStartEvent, LiveOpsEventQuestScreenOpenEvent> MapLoading{"MapLoadingState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex

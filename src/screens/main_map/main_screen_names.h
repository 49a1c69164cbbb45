// The main map's name, the first checkpoint, and what it opens with: nothing, the sign that the game has just started,
// and what a reward screen or a delivery screen hands back on the way home.
#pragma once

#include "framework/navigation/screen.h"
#include "screens/rewards/reward_screen_data.h"
#include "widgets/events/start_events.h"

namespace Tavrin::Lumex {

struct DeliveryScreenResult;

using MainScreen = Screen<Plain, AppStartEvent, RewardScreenResultPtr, DeliveryScreenResult>;

namespace ScreenNames {
inline constexpr MainScreen Main{"MainState"};
}  // namespace ScreenNames

}  // namespace Tavrin::Lumex

// Every screen and window of the game, registered with the navigation in one fixed order, and the behaviours that
// their prefabs attach by name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/behaviour_types.h"
#include "framework/navigation/view_vortex_manager.h"
#include "screens/main_map/main_state.h"

namespace Tavrin::Lumex {

// Registers every screen folder's screens, in the one order of the folders; answers the screen that the map-loading
// screen opens once the map stands.
std::string RegisterScreens(ViewVortexManager& navigation);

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

// The behaviours of the same folders' prefabs.
void AddScreenBehaviours(BehaviourTypes& types);

}  // namespace Tavrin::Lumex

// The kinds that the game's maps place: one row each over the client's copy of the kind's destinations, in the order
// the map sets them down. A new kind that stands on the map is one row here.
#pragma once

#include <vector>

#include "app/client_apis.h"
#include "world/environment/environment_kinds.h"

namespace Tavrin::Lumex {

// `marks` are the device's marks of the stations and sites the player has opened; without them every one counts as
// opened.
std::vector<EnvironmentKind> MapEnvironmentKinds(ClientApis& apis, const Preferences* marks);

}  // namespace Tavrin::Lumex

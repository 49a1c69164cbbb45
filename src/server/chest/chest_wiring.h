// The map chests: the creator that makes a new map's chests and the chest service.
#pragma once

#include "server/chest/chest_service.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"

namespace Tavrin::Lumex {

struct ChestWiring {
  ChestWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps);

  ChestRepository Chests;
  ChestCreator Creator;
  ChestService Service;
};

}  // namespace Tavrin::Lumex

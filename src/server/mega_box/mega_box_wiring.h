// The mega box: the players' boxes of the day and the service that loads and claims them.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"
#include "server/mega_box/mega_box_service.h"

namespace Tavrin::Lumex {

struct MegaBoxWiring {
  MegaBoxWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps);

  MegaBoxRepository Boxes;
  MegaBoxService Service;
};

}  // namespace Tavrin::Lumex

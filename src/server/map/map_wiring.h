// The continents and maps: the creators that make a player's continent with its maps, zones, mines, depots, warehouse
// and dispatching centre, the unlocker that opens zones as the player levels up, and the continent service.
#pragma once

#include "server/depot/depot_wiring.h"
#include "server/host/economy_wiring.h"
#include "server/map/continent_service.h"
#include "server/map/world_pins_visibility_service.h"
#include "server/mine/mine_wiring.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct MapWiring {
  MapWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MineWiring& mines, DepotWiring& depots);

  MapRepository Maps;
  ContinentRepository Continents;
  MapCreator Creator;
  ZoneUnlocker Zones;
  ContinentCreator Continent;
  ContinentService Service;
  WorldPinsVisibilityService PinVisibility;
};

}  // namespace Tavrin::Lumex

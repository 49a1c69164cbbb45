/*
 * Builds the map and continent stores, then the creators and services that work on them, and
 * registers the stores and services with the server parts.
 */
#include "server/map/map_wiring.h"

namespace Tavrin::Lumex {

// Members are built in the header's order, so the stores and Creator must stay declared before
// those that use them.
MapWiring::MapWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MineWiring& mines,
                     DepotWiring& depots)
    : Maps(parts.Table("MapTable")),
      Continents(parts.Table("ContinentTable")),
      Creator(Maps, parts.Definitions, mines.Creator, &depots.Service),
      Zones(Maps, parts.Definitions),
      Continent(Continents, parts.Definitions, Creator, trains.Dispatchers, economy.Warehouse),
      Service(Continents, Maps, Creator, parts.Definitions, &parts.Environment.Analytics),
      PinVisibility(parts.Definitions) {
  parts.Keep(Maps);
  parts.Keep(Continents);
  parts.Serve(Service);
  parts.Serve(PinVisibility);
}

}  // namespace Tavrin::Lumex

/*
 * Builds the chest table ahead of the creator and service that hold references to it, then
 * registers all three, the creator as one of the map creator's destinations.
 */
#include "server/chest/chest_wiring.h"

namespace Tavrin::Lumex {

ChestWiring::ChestWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Chests(parts.Table("ChestTable")),
      Creator(Chests, parts.Environment.Analytics, parts.Environment.Random, parts.Definitions),
      Service({RewardingPartsOf(parts, economy, levels), Chests, maps.Maps}) {
  parts.Keep(Chests);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

// The refineries: the service that runs their trains and production, and the creator that places a map's refineries.
#pragma once

#include "server/assignment/delivery_wiring.h"
#include "server/map/map_wiring.h"
#include "server/refinery/refinery_creator.h"
#include "server/refinery/refinery_service.h"

namespace Tavrin::Lumex {

struct RefineryWiring : DeliveryDestinationWiring<RefineryRepository, RefineryCreator, RefineryService> {
  RefineryWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
      : DeliveryDestinationWiring(parts, economy, trains, "RefinerysTable") {
    maps.Creator.AddDestinations(Creator);
  }
};

}  // namespace Tavrin::Lumex

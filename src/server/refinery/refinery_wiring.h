// The refineries: the service that runs their trains and production, and the creator that places a map's refineries.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/map/map_wiring.h"
#include "server/refinery/refinery_creator.h"
#include "server/refinery/refinery_service.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct RefineryWiring {
  RefineryWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps);

  RefineryRepository Refineries;
  RefineryCreator Creator;
  RefineryService Service;
};

}  // namespace Tavrin::Lumex

// The mines: the service that sends trains to them and the creator that places a map's mines, which the map wiring
// takes.
#pragma once

#include "server/assignment/delivery_wiring.h"
#include "server/mine/mine_service.h"
#include "server/mine/mines_creator.h"

namespace Tavrin::Lumex {

struct MineWiring : DeliveryDestinationWiring<MineRepository, MinesCreator, MineService> {
  MineWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains)
      : DeliveryDestinationWiring(parts, economy, trains, "MinesTable") {}
};

}  // namespace Tavrin::Lumex

// The trade destinations: the service that sends trains to trade and buys destinations, and the creator that places a
// map's trade destinations.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/map/map_wiring.h"
#include "server/trade/trade_destination_creator.h"
#include "server/trade/trade_destination_service.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct TradeWiring {
  TradeWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps);

  TradeDestinationRepository Destinations;
  TradeDestinationCreator Creator;
  TradeDestinationService Service;
};

}  // namespace Tavrin::Lumex

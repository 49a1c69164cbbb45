// The trade destinations: the service that sends trains to trade and buys destinations, and the creator that places a
// map's trade destinations.
#pragma once

#include "server/assignment/delivery_wiring.h"
#include "server/map/map_wiring.h"
#include "server/trade/trade_destination_creator.h"
#include "server/trade/trade_destination_service.h"

namespace Tavrin::Lumex {

struct TradeWiring
    : DeliveryDestinationWiring<TradeDestinationRepository, TradeDestinationCreator, TradeDestinationService> {
  TradeWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
      : DeliveryDestinationWiring(parts, economy, trains, "TradeDestinationsTable") {
    maps.Creator.AddDestinations(Creator);
  }
};

}  // namespace Tavrin::Lumex

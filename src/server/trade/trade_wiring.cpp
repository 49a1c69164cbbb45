/*
 * Builds the trade destination table, creator and service from the shared server parts, passes the
 * table to `Keep` and the service to `Serve`, and adds the creator to the map creator.
 */
#include "server/trade/trade_wiring.h"

namespace Tavrin::Lumex {

TradeWiring::TradeWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
    : Destinations(parts.Table("TradeDestinationsTable")),
      Creator(Destinations, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
      Service({DeliveryPartsOf(parts, economy, trains), Destinations}) {
  parts.Keep(Destinations);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

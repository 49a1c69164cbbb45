#include "server/trade/trade_wiring.h"

namespace Tavrin::Lumex {

TradeWiring::TradeWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
    : Destinations(parts.Table("TradeDestinationsTable")),
      Creator(Destinations, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
      Service({Destinations, trains.Trains, economy.Currencies, parts.Definitions, economy.Stock, economy.Collector,
               economy.Settings, economy.Keeper, parts.Environment.Analytics, parts.Environment.Clock}) {
  parts.Keep(Destinations);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

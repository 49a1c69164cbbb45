/*
 * Builds the station table before the service that refers to it, then registers the table for
 * keeping and the service for requests.
 */
#include "server/depot/depot_wiring.h"

namespace Tavrin::Lumex {

DepotWiring::DepotWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains)
    : Stations(parts.Table("TrainStationTable")),
      Service(Stations, trains.Trains, trains.Centers, parts.Definitions, economy.Stock, trains.Creator,
              parts.Environment.Analytics, parts.Environment.Clock) {
  parts.Keep(Stations);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

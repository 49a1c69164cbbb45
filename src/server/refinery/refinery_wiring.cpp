#include "server/refinery/refinery_wiring.h"

namespace Tavrin::Lumex {

RefineryWiring::RefineryWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
    : Refineries(parts.Table("RefinerysTable")),
      Creator(Refineries, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
      Service({DeliveryPartsOf(parts, economy, trains), Refineries}) {
  parts.Keep(Refineries);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

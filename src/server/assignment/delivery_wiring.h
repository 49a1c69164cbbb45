// The wiring of a destination that trains deliver to: its table, the creator that places a map's destinations of the
// kind, and the service, which takes every delivery destination's parts with the table. A kind that the map creator
// places as it makes a map gives it the creator in its own wiring.
#pragma once

#include <string>
#include <utility>

#include "server/host/economy_wiring.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

template <typename TRepository, typename TCreator, typename TService>
struct DeliveryDestinationWiring {
  DeliveryDestinationWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, std::string table)
      : Destinations(parts.Table(std::move(table))),
        Creator(Destinations, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
        Service({DeliveryPartsOf(parts, economy, trains), Destinations}) {
    parts.Keep(Destinations);
    parts.Serve(Service);
  }

  TRepository Destinations;
  TCreator Creator;
  TService Service;
};

}  // namespace Tavrin::Lumex

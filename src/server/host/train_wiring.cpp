/*
 * Opens the train and centre tables, builds the dispatcher service over both, then registers
 * tables and service with the server.
 */
#include "server/host/train_wiring.h"

namespace Tavrin::Lumex {

TrainWiring::TrainWiring(ServerParts& parts)
    : Trains(parts.Table("TrainsTable")),
      Centers(parts.Table("TrainDispatchingCentersTable")),
      Dispatchers(Centers, Trains, parts.Definitions, parts.Environment.Clock) {
  parts.Keep(Trains);
  parts.Keep(Centers);
  parts.Serve(Dispatchers);
}

}  // namespace Tavrin::Lumex

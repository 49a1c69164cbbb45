/*
 * Builds the train tables, creator and services and registers the tables and services with the
 * server. It also gathers the parts that delivery services need from the train and economy wiring.
 */
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

// Members are initialised in the order the struct declares them. `Trains` and `Centers` must stay
// declared ahead of the creator and the services, which are built from them.
TrainWiring::TrainWiring(ServerParts& parts, EconomyWiring& economy)
    : Trains(parts.Table("TrainsTable")),
      Centers(parts.Table("TrainDispatchingCentersTable")),
      Creator(Trains, parts.Definitions, parts.Environment.Random, parts.Environment.Analytics),
      Service(Trains, parts.Definitions, economy.Stock, economy.Collector, parts.Environment.Analytics),
      Dispatchers(Centers, Trains, parts.Definitions, parts.Environment.Clock) {
  parts.Keep(Trains);
  parts.Keep(Centers);
  parts.Serve(Service);
  parts.Serve(Dispatchers);
}

// Call this only with a finished `TrainWiring`, since it hands on its trains and dispatchers.
DeliveryTrainParts DeliveryPartsOf(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains) {
  return {.Trains = trains.Trains,
          .Currencies = economy.Currencies,
          .Definitions = parts.Definitions,
          .Stock = economy.Stock,
          .Statistics = economy.Collector,
          .Dispatchers = trains.Dispatchers,
          .Settings = economy.Settings,
          .Warehouses = economy.Keeper,
          .Analytics = parts.Environment.Analytics,
          .Clock = parts.Environment.Clock};
}

}  // namespace Tavrin::Lumex

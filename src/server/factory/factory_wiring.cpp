/*
 * Builds the factories' table, the creator and the service from the shared parts, then gives the
 * table and the service to the server.
 */
#include "server/factory/factory_wiring.h"

namespace Tavrin::Lumex {

FactoryWiring::FactoryWiring(ServerParts& parts, EconomyWiring& economy)
    : Factories(parts.Table("FactoryTable")),
      Creator(Factories, parts.Definitions),
      Service({Factories, parts.Definitions, economy.Stock, economy.Keeper, economy.Collector,
               parts.Environment.Analytics, parts.Environment.Clock}) {
  parts.Keep(Factories);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

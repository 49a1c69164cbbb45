/*
 * Builds the generator table before the creator and the service, which both hold references to it,
 * then hands table and service to the server parts.
 */
#include "server/resource_generator/resource_generator_wiring.h"

namespace Tavrin::Lumex {

ResourceGeneratorWiring::ResourceGeneratorWiring(ServerParts& parts, EconomyWiring& economy)
    : Generators(parts.Table("ResourceGeneratorsTable")),
      Creator(Generators, parts.Definitions, parts.Environment.Analytics, parts.Environment.Clock),
      Service({Generators, parts.Definitions, economy.Teller, economy.Keeper, parts.Environment.Clock}) {
  parts.Keep(Generators);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

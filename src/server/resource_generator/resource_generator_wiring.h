// The resource generators: the service that claims their production and the creator that construction sites call.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/resource_generator/resource_generator_creator.h"
#include "server/resource_generator/resource_generator_service.h"

namespace Tavrin::Lumex {

struct ResourceGeneratorWiring {
  ResourceGeneratorWiring(ServerParts& parts, EconomyWiring& economy);

  ResourceGeneratorRepository Generators;
  ResourceGeneratorCreator Creator;
  ResourceGeneratorService Service;
};

}  // namespace Tavrin::Lumex

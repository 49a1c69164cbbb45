// The factories: the service that runs their productions and sells their slots, and the creator that construction
// sites call when one becomes a factory.
#pragma once

#include "server/factory/factory_creator.h"
#include "server/factory/factory_service.h"
#include "server/host/economy_wiring.h"

namespace Tavrin::Lumex {

struct FactoryWiring {
  FactoryWiring(ServerParts& parts, EconomyWiring& economy);

  FactoryRepository Factories;
  FactoryCreator Creator;
  FactoryService Service;
};

}  // namespace Tavrin::Lumex

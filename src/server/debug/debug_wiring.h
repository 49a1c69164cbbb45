// The tester's cheats on the server, over the teller, the warehouse, the level, the construction sites and the trains.
#pragma once

#include "server/construction/construction_wiring.h"
#include "server/debug/debug_service.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct DebugWiring {
  DebugWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, LevelWiring& levels,
              ConstructionWiring& constructions);

  DebugService Service;
};

}  // namespace Tavrin::Lumex

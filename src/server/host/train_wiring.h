// The player's trains and the dispatching centre whose dispatchers send them out.
#pragma once

#include "server/dispatcher/dispatcher_service.h"
#include "server/host/server_parts.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

struct TrainWiring {
  explicit TrainWiring(ServerParts& parts);

  TrainRepository Trains;
  DispatchingCenterRepository Centers;
  TrainDispatcherService Dispatchers;
};

}  // namespace Tavrin::Lumex

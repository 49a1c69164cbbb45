// The player's trains, the creator that gives them and the train service, and the dispatching centre whose dispatchers
// send them out.
#pragma once

#include "server/assignment/delivery_trains.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/host/economy_wiring.h"
#include "server/train/train_creator.h"
#include "server/train/train_repository.h"
#include "server/train/train_service.h"

namespace Tavrin::Lumex {

struct TrainWiring {
  TrainWiring(ServerParts& parts, EconomyWiring& economy);

  TrainRepository Trains;
  DispatchingCenterRepository Centers;
  TrainCreator Creator;
  TrainService Service;
  TrainDispatcherService Dispatchers;
};

// What every delivery destination's service takes of the server: the trains, the economy and the dispatchers.
DeliveryTrainParts DeliveryPartsOf(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains);

}  // namespace Tavrin::Lumex

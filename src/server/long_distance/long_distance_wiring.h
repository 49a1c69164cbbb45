// Long-distance travel: the service of its slots and upgrades, the slot creator that rolls their reward queues, and
// the creator that gives a map its long-distance destination.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/long_distance/long_distance_service.h"
#include "server/map/map_wiring.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct LongDistanceWiring {
  LongDistanceWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps,
                     LevelWiring& levels);

  LongDistanceDestinationRepository Destinations;
  LongDistanceDestinationSlotRepository Slots;
  LongDistanceDestinationSlotCreator SlotCreator;
  LongDistanceDestinationCreator Creator;
  LongDistanceDestinationService Service;
};

}  // namespace Tavrin::Lumex

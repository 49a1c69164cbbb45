// The quest stations: the trains of delivery destinations, the service that runs the stations' tasks, and the creator
// that places a map's stations.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"
#include "server/quest_station/quest_station_creator.h"
#include "server/quest_station/quest_station_service.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct QuestStationWiring {
  QuestStationWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps,
                     LevelWiring& levels);

  // Shared with the construction sites.
  DeliveryTrains Deliveries;
  QuestStationRepository Stations;
  QuestStationCreator Creator;
  QuestStationService Service;
};

}  // namespace Tavrin::Lumex

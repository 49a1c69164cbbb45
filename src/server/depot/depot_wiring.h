// The depot of each map: its slots and the trains in them, made with the map and its starting trains.
#pragma once

#include "server/depot/train_station_service.h"
#include "server/host/economy_wiring.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct DepotWiring {
  DepotWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains);

  TrainStationRepository Stations;
  TrainStationService Service;
};

}  // namespace Tavrin::Lumex

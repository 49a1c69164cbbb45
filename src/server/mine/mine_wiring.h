// The mines: the service that sends trains to them and the creator that places a map's mines.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/mine/mine_service.h"
#include "server/mine/mines_creator.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct MineWiring {
  MineWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains);

  MineRepository Mines;
  MinesCreator Creator;
  MineService Service;
};

}  // namespace Tavrin::Lumex

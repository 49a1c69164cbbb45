// The battle pass: the players' passes and the service that loads them, claims their stages and sells stage points.
#pragma once

#include "server/battle_pass/battle_pass_service.h"
#include "server/host/economy_wiring.h"
#include "server/host/level_wiring.h"

namespace Tavrin::Lumex {

struct BattlePassWiring {
  BattlePassWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  BattlePassRepository Passes;
  BattlePassService Service;
};

}  // namespace Tavrin::Lumex

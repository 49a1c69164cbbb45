// The battle pass: the players' passes, their creator, the requirement check over the player's level and maps, the
// distributor that turns battle-pass levels in any reward into points, and the service that loads passes, claims
// their stages and sells stage points.
#pragma once

#include "server/battle_pass/battle_pass_distributor.h"
#include "server/battle_pass/battle_pass_service.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"

namespace Tavrin::Lumex {

struct BattlePassWiring {
  BattlePassWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps);

  BattlePassRepository Passes;
  BattlePassCreator Creator;
  BattlePassRequirementChecker Requirements;
  BattlePassDistributor Distributor;
  BattlePassService Service;
};

}  // namespace Tavrin::Lumex

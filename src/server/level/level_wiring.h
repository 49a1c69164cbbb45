// The player's level and the rewards: experience takes levels and opens the zones they reach, and the distributor
// grants reward tables through the teller, the warehouse and the experience, and the gacha chests they hold.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/player_level_service.h"
#include "server/map/map_wiring.h"
#include "server/reward/reward_distributor.h"
#include "server/train/train_wiring.h"

namespace Tavrin::Lumex {

struct LevelWiring {
  LevelWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps);

  PlayerLevelRepository Levels;
  ExperienceDistributor Experience;
  GatchaChestRepository Chests;
  GatchaChestCreator ChestCreator;
  RewardDistributor Rewards;
  PlayerLevelService Service;
  GatchaChestService ChestService;
};

// The shared parts of the services that grant rolled rewards, from the server's economy and levels.
RewardingParts RewardingPartsOf(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

}  // namespace Tavrin::Lumex

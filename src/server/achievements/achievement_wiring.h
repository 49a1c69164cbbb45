// Achievements: the players' records and the service that keeps them in step with the definitions and collects them.
#pragma once

#include "server/achievements/achievement_service.h"
#include "server/host/economy_wiring.h"

namespace Tavrin::Lumex {

struct AchievementWiring {
  AchievementWiring(ServerParts& parts, EconomyWiring& economy);

  AchievementRepository Achievements;
  AchievementService Service;
};

}  // namespace Tavrin::Lumex

// The daily login track: the players' tracks, their creator and the service that counts logins and pays the stages.
#pragma once

#include "server/daily_login/daily_login_service.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"

namespace Tavrin::Lumex {

struct DailyLoginWiring {
  DailyLoginWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  DailyLoginRepository Tracks;
  DailyLoginCreator Creator;
  DailyLoginService Service;
};

}  // namespace Tavrin::Lumex

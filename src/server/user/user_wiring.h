// The player's account: the user service finds or makes it, with its level and first continent.
#pragma once

#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"
#include "server/map/map_wiring.h"
#include "server/user/user_service.h"

namespace Tavrin::Lumex {

struct UserWiring {
  UserWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps);

  UserRepository Users;
  UserClientDataRepository ClientData;
  UserService Service;
};

}  // namespace Tavrin::Lumex

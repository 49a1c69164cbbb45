// The fortune wheel: the players' wheel records and the service that spins the wheels.
#pragma once

#include "server/fortune_wheel/fortune_wheel_service.h"
#include "server/host/economy_wiring.h"
#include "server/level/level_wiring.h"

namespace Tavrin::Lumex {

struct FortuneWheelWiring {
  FortuneWheelWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels);

  FortuneWheelRepository Wheels;
  FortuneWheelService Service;
};

}  // namespace Tavrin::Lumex

/*
 * Builds the wheel records' table and the service that works on it, then gives both to the server.
 */
#include "server/fortune_wheel/fortune_wheel_wiring.h"

namespace Tavrin::Lumex {

FortuneWheelWiring::FortuneWheelWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Wheels(parts.Table("FortuneWheelTable")),
      Service({RewardingPartsOf(parts, economy, levels), Wheels, parts.Environment.Random}) {
  parts.Keep(Wheels);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

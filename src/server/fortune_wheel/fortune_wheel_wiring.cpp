#include "server/fortune_wheel/fortune_wheel_wiring.h"

namespace Tavrin::Lumex {

FortuneWheelWiring::FortuneWheelWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Wheels(parts.Table("FortuneWheelTable")),
      Service({.Wheels = Wheels,
               .Teller = economy.Teller,
               .Rewards = levels.Rewards,
               .Roller = levels.Experience,
               .Definitions = parts.Definitions,
               .Clock = parts.Environment.Clock,
               .Random = parts.Environment.Random}) {
  parts.Keep(Wheels);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

#include "server/mega_box/mega_box_wiring.h"

namespace Tavrin::Lumex {

MegaBoxWiring::MegaBoxWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Boxes(parts.Table("MegaBoxTable")),
      Service({.Boxes = Boxes,
               .Teller = economy.Teller,
               .Statistics = economy.Collector,
               .Rewards = levels.Rewards,
               .Roller = levels.Experience,
               .Maps = maps.Maps,
               .Definitions = parts.Definitions,
               .Clock = parts.Environment.Clock,
               .Random = parts.Environment.Random}) {
  parts.Keep(Boxes);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

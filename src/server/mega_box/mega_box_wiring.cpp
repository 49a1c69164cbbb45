/*
 * Builds the box table before the service that keeps a reference to it, then registers both with
 * the server.
 */
#include "server/mega_box/mega_box_wiring.h"

namespace Tavrin::Lumex {

MegaBoxWiring::MegaBoxWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Boxes(parts.Table("MegaBoxTable")),
      Service({RewardingPartsOf(parts, economy, levels), Boxes, maps.Maps, parts.Environment.Random}) {
  parts.Keep(Boxes);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

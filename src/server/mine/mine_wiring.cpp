/*
 * Gives the creator and the service the same mine table, so the mines placed on a map are those
 * the actions find.
 */
#include "server/mine/mine_wiring.h"

namespace Tavrin::Lumex {

MineWiring::MineWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains)
    : Mines(parts.Table("MinesTable")),
      Creator(Mines, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
      Service({DeliveryPartsOf(parts, economy, trains), Mines}) {
  parts.Keep(Mines);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

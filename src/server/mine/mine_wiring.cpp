#include "server/mine/mine_wiring.h"

namespace Tavrin::Lumex {

MineWiring::MineWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains)
    : Mines(parts.Table("MinesTable")),
      Creator(Mines, trains.Trains, trains.Dispatchers, parts.Definitions, parts.Environment.Analytics),
      Service({Mines, trains.Trains, economy.Currencies, parts.Definitions, economy.Stock, economy.Collector,
               trains.Dispatchers, economy.Settings, economy.Keeper, parts.Environment.Analytics,
               parts.Environment.Clock}) {
  parts.Keep(Mines);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

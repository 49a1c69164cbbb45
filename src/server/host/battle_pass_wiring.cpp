/*
 * Builds the battle pass table and its service on top of the economy and level features, then
 * gives both to the server. The level feature's Experience is what rolls the pass's rewards.
 */
#include "server/host/battle_pass_wiring.h"

namespace Tavrin::Lumex {

BattlePassWiring::BattlePassWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels)
    : Passes(parts.Table("BattlePassTable")),
      Service({.Passes = Passes,
               .Currencies = economy.Currencies,
               .Teller = economy.Teller,
               .Rewards = levels.Rewards,
               .Roller = levels.Experience,
               .Statistics = economy.Collector,
               .Definitions = parts.Definitions,
               .Clock = parts.Environment.Clock}) {
  parts.Keep(Passes);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

#include "server/battle_pass/battle_pass_wiring.h"

namespace Tavrin::Lumex {

BattlePassWiring::BattlePassWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Passes(parts.Table("BattlePassTable")),
      Creator(Passes),
      Requirements(parts.Definitions, &maps.Continents, &maps.Maps),
      Distributor(Passes, parts.Definitions, economy.Currencies),
      Service({.Passes = Passes,
               .Creator = Creator,
               .Requirements = Requirements,
               .Currencies = economy.Currencies,
               .Teller = economy.Teller,
               .Rewards = levels.Rewards,
               .Roller = levels.Experience,
               .Statistics = economy.Collector,
               .Definitions = parts.Definitions,
               .Analytics = parts.Environment.Analytics,
               .Clock = parts.Environment.Clock}) {
  parts.Keep(Passes);
  parts.Serve(Service);
  levels.Rewards.UseBattlePass(Distributor);
}

}  // namespace Tavrin::Lumex

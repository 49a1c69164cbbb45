/*
 * Builds the battle pass objects and connects them to the server's tables, actions and level
 * rewards.
 */
#include "server/battle_pass/battle_pass_wiring.h"

namespace Tavrin::Lumex {

// The service, creator and distributor are handed Passes while they are constructed, so it must
// stay declared before them in the struct.
BattlePassWiring::BattlePassWiring(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels, MapWiring& maps)
    : Passes(parts.Table("BattlePassTable")),
      Creator(Passes),
      Requirements(parts.Definitions, &maps.Continents, &maps.Maps),
      Distributor(Passes, parts.Definitions, economy.Currencies),
      Service({RewardingPartsOf(parts, economy, levels), Passes, Creator, Requirements, economy.Currencies,
               parts.Environment.Analytics}) {
  parts.Keep(Passes);
  parts.Serve(Service);
  levels.Rewards.UseBattlePass(Distributor);
}

}  // namespace Tavrin::Lumex

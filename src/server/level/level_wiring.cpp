/*
 * Builds the level, chest and reward objects in dependency order: the experience first, then the
 * chest creator that takes it, then the distributor that takes both, and the two services last.
 */
#include "server/level/level_wiring.h"

namespace Tavrin::Lumex {

// The level callback holds the map wiring's zones by reference, so that wiring has to outlive the
// experience distributor that calls it.
LevelWiring::LevelWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
    : Levels(parts.Table("PlayerLevelTable")),
      Experience(Levels, trains.Trains, parts.Definitions, parts.Environment.Random,
                 [&zones = maps.Zones](Session& session) { zones.LevelIncreased(session); }),
      Chests(parts.Table("GatchaChestsTable")),
      ChestCreator(Chests, parts.Definitions, Experience),
      Rewards(economy.Teller, economy.Keeper, Experience, parts.Definitions, &trains.Creator, &maps.Maps,
              &trains.Dispatchers, &ChestCreator, &parts.Environment.Random),
      Service(Experience, Rewards, economy.Collector),
      ChestService(Chests, Rewards) {
  parts.Keep(Levels);
  parts.Keep(Chests);
  parts.Serve(Service);
  parts.Serve(ChestService);
}

RewardingParts RewardingPartsOf(ServerParts& parts, EconomyWiring& economy, LevelWiring& levels) {
  return {economy.Teller,    economy.Collector, levels.Rewards,
          levels.Experience, parts.Definitions, parts.Environment.Clock};
}

}  // namespace Tavrin::Lumex

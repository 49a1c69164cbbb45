/*
 * Builds the level table, the experience and reward rules and their service, and passes level
 * increases on to the map's zones.
 */
#include "server/host/level_wiring.h"

namespace Tavrin::Lumex {

// The callback's reference is bound to the Zones object itself, so it outlasts this constructor
// but needs the map wiring to stay alive.
LevelWiring::LevelWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps)
    : Levels(parts.Table("PlayerLevelTable")),
      Experience(Levels, trains.Trains, parts.Definitions, parts.Environment.Random,
                 [&zones = maps.Zones](Session& session) { zones.LevelIncreased(session); }),
      Rewards(economy.Teller, economy.Keeper, Experience, parts.Definitions, &trains.Creator, &maps.Maps,
              &trains.Dispatchers),
      Service(Experience, Rewards, economy.Collector) {
  parts.Keep(Levels);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

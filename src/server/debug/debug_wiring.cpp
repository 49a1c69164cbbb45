/*
 * Gathers references from the other wirings into the debug service's parts and offers the service
 * to the server; those wirings must outlive it. The named initialisers have to follow the
 * declaration order of DebugServiceParts.
 */
#include "server/debug/debug_wiring.h"

namespace Tavrin::Lumex {

DebugWiring::DebugWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, LevelWiring& levels,
                         ConstructionWiring& constructions)
    : Service({.Teller = economy.Teller,
               .Keeper = economy.Keeper,
               .Experience = levels.Experience,
               .Levels = levels.Levels,
               .Constructions = constructions.Constructions,
               .Construction = constructions.Service,
               .Trains = trains.Creator,
               .Definitions = parts.Definitions}) {
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

/*
 * Builds the construction table, its creator and its service, then registers them. The service
 * works with references to creators, level parts and deliveries owned by the other wirings, so
 * those must be built first and outlive this one.
 */
#include "server/construction/construction_wiring.h"

namespace Tavrin::Lumex {

// The service's arguments are matched by position to the fields of ConstructionServiceParts and
// ConstructionOutcomes.
ConstructionWiring::ConstructionWiring(ServerParts& parts, MapWiring& maps, LevelWiring& levels, MineWiring& mines,
                                       RefineryWiring& refineries, QuestStationWiring& stations,
                                       ResourceGeneratorWiring& generators, FactoryWiring& factories)
    : Constructions(parts.Table("ConstructionsTable")),
      Creator(Constructions, parts.Definitions),
      Service(
          {Constructions,
           stations.Deliveries,
           levels.Rewards,
           levels.Experience,
           levels.Levels,
           {mines.Creator, refineries.Creator, stations.Creator, generators.Creator, factories.Creator, maps.Zones}}) {
  parts.Keep(Constructions);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

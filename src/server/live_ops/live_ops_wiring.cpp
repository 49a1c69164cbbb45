/*
 * Builds the two live-ops repositories before the service that holds references to them, then has
 * the server parts keep both repositories and serve the service.
 */
#include "server/live_ops/live_ops_wiring.h"

namespace Tavrin::Lumex {

LiveOpsWiring::LiveOpsWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps, LevelWiring& levels,
                             QuestStationWiring& stations)
    : Events(parts.Table("LiveOpsEventTable")),
      Quests(parts.Table("LiveOpsEventQuestTable")),
      Service({RewardingPartsOf(parts, economy, levels), Events, Quests, stations.Deliveries, maps.Maps,
               parts.Environment.Random}) {
  parts.Keep(Events);
  parts.Keep(Quests);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

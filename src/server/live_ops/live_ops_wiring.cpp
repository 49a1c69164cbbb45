#include "server/live_ops/live_ops_wiring.h"

namespace Tavrin::Lumex {

LiveOpsWiring::LiveOpsWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps, LevelWiring& levels,
                             QuestStationWiring& stations)
    : Events(parts.Table("LiveOpsEventTable")),
      Quests(parts.Table("LiveOpsEventQuestTable")),
      Service({.Events = Events,
               .Quests = Quests,
               .Deliveries = stations.Deliveries,
               .Statistics = economy.Collector,
               .Rewards = levels.Rewards,
               .Roller = levels.Experience,
               .Maps = maps.Maps,
               .Random = parts.Environment.Random}) {
  parts.Keep(Events);
  parts.Keep(Quests);
  parts.Serve(Service);
}

}  // namespace Tavrin::Lumex

// Live-ops events: the players' events and their quests, and the service that runs them.
#pragma once

#include "server/level/level_wiring.h"
#include "server/live_ops/live_ops_service.h"
#include "server/map/map_wiring.h"
#include "server/quest_station/quest_station_wiring.h"

namespace Tavrin::Lumex {

struct LiveOpsWiring {
  LiveOpsWiring(ServerParts& parts, EconomyWiring& economy, MapWiring& maps, LevelWiring& levels,
                QuestStationWiring& stations);

  LiveOpsEventRepository Events;
  LiveOpsEventQuestRepository Quests;
  LiveOpsEventService Service;
};

}  // namespace Tavrin::Lumex

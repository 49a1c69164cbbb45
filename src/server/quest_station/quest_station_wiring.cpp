/*
 * Builds the quest station part around its delivery trains, keeps its table, serves its actions
 * and adds its creator to the map creator's destinations, so that new maps get their stations.
 */
#include "server/quest_station/quest_station_wiring.h"

namespace Tavrin::Lumex {

QuestStationWiring::QuestStationWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps,
                                       LevelWiring& levels)
    : Deliveries(DeliveryPartsOf(parts, economy, trains)),
      Stations(parts.Table("QuestStationsTable")),
      Creator(Stations, parts.Definitions),
      Service({Stations, Deliveries, levels.Rewards, levels.Experience, levels.Levels}) {
  parts.Keep(Stations);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

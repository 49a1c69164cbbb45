#include "server/quest_station/quest_station_wiring.h"

namespace Tavrin::Lumex {

QuestStationWiring::QuestStationWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps,
                                       LevelWiring& levels)
    : Deliveries({trains.Trains, economy.Currencies, parts.Definitions, economy.Stock, economy.Collector,
                  trains.Dispatchers, economy.Settings, economy.Keeper, parts.Environment.Analytics,
                  parts.Environment.Clock}),
      Stations(parts.Table("QuestStationsTable")),
      Creator(Stations, parts.Definitions),
      Service({Stations, Deliveries, levels.Rewards, levels.Experience, levels.Levels}) {
  parts.Keep(Stations);
  parts.Serve(Service);
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

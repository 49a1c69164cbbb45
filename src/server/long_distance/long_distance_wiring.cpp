/*
 * Builds the long-distance stores, creators and service in declaration order, since the later ones
 * are handed the earlier, then hooks them into the server parts and the map creator.
 */
#include "server/long_distance/long_distance_wiring.h"

namespace Tavrin::Lumex {

LongDistanceWiring::LongDistanceWiring(ServerParts& parts, EconomyWiring& economy, TrainWiring& trains, MapWiring& maps,
                                       LevelWiring& levels)
    : Destinations(parts.Table("LongDistanceDestinationTable")),
      Slots(parts.Table("TrainSlotTable")),
      SlotCreator(Slots, trains.Trains, parts.Definitions, parts.Environment.Random, parts.Environment.Clock),
      Creator(Destinations, SlotCreator, parts.Definitions),
      Service({Destinations, Slots, trains.Trains, SlotCreator, economy.Stock, levels.Rewards, economy.Settings,
               parts.Definitions, parts.Environment.Clock}) {
  parts.Keep(Destinations);
  parts.Keep(Slots);
  parts.Serve(Service);
  // The map creator keeps a pointer to Creator, so it must stay alive while maps are made.
  maps.Creator.AddDestinations(Creator);
}

}  // namespace Tavrin::Lumex

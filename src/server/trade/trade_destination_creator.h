// Places a map's trade destinations when the map is built, and removes those of the active map, releasing the trains
// sent to them.
#pragma once

#include <vector>

#include "server/map/continent_service.h"
#include "server/trade/trade_destination_service.h"

namespace Tavrin::Lumex {

class TrainDispatcherService;

// A new destination is unlocked exactly when its definition has no unlock price.
TradeDestination NewTradeDestination(const TradeDestinationDefinition& definition, const SpawnDefinition& spawn,
                                     Id mapId);

class TradeDestinationCreator final : public IMapDestinations {
 public:
  TradeDestinationCreator(TradeDestinationRepository& destinations, TrainRepository& trains,
                          TrainDispatcherService& dispatchers, const DefinitionSet& definitions,
                          IGameAnalytics& analytics)
      : destinations(destinations),
        trains(trains),
        dispatchers(dispatchers),
        definitions(definitions),
        analytics(analytics) {}

  // Spawn points that name no trade destination definition are skipped; the table is saved once. The ids of the new
  // destinations, in order.
  std::vector<Id> Create(const std::vector<const SpawnDefinition*>& spawns, Id mapId);

  // Places the trade destinations that the new map's mini-zones list.
  void CreateOn(const Session& session, const MapDefinition& definition, const Map& map, Id continentId) override;

  // Errs with "Trade Destinations under map Id {0} was not found" when the active map has none, and names the
  // destinations it had to keep when a train sent to one is missing.
  Result Delete(const Session& session);

 private:
  TradeDestinationRepository& destinations;
  TrainRepository& trains;
  TrainDispatcherService& dispatchers;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
};

}  // namespace Tavrin::Lumex

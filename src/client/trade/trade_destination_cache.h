// The client's copies of the player's trade destinations: the lookups of the map and the screen, the tests a request
// must pass before it is sent, and the mirror of each successful answer into the destinations, trains, balances and
// warehouse ledger, moved exactly as the server moved them.
#pragma once

#include <memory>
#include <vector>

#include "base/ordered_map.h"
#include "client/destination/cached_copies.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {

class TradeDestinationCache {
 public:
  TradeDestinationCache(ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : stock(stock), trains(trains), definitions(definitions) {}

  void Replace(const std::vector<std::shared_ptr<TradeDestination>>& loaded) { ReplaceCopies(destinations, loaded); }

  // Null when it is not cached.
  TradeDestination* Find(Id destinationId) { return destinations.Find(destinationId); }
  const TradeDestination* FindByDefinition(Id definitionId) const;
  std::vector<TradeDestination> OnMap(Id mapId) const {
    return ValuesWhere(destinations, &TradeDestination::MapId, mapId);
  }
  std::vector<TradeDestination> All() const { return ValuesOf(destinations); }

  // Before sending. Each answers the refusal the player sees, or success.
  Result CheckSend(Id trainId);
  Result CheckUnlock(Id destinationId);

  // After a successful answer. A send answers the price it paid.
  DataResult<Price> MirrorSend(const TradeDestinationCreateAssignmentResult& answer, Id trainId, Id destinationId);
  Result MirrorClaim(const TradeDestinationClaimAssignmentResult& answer);
  Result MirrorClaimAll(const TradeDestinationClaimAllAssignmentsResult& answer);
  void MirrorUnlock(Id destinationId);

 private:
  std::int64_t ResourceUnitsOf(const Price& transactions) const;

  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  OrderedMap<Id, TradeDestination> destinations;
};

}  // namespace Tavrin::Lumex

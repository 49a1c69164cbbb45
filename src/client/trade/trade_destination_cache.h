// The client's copies of the player's trade destinations: the lookups of the map and the screen, the tests a request
// must pass before it is sent, and the mirror of each successful answer into the destinations, trains, balances and
// warehouse ledger, moved exactly as the server moved them.
#pragma once

#include <memory>
#include <vector>

#include "base/types/ordered_map.h"
#include "client/destination/cached_copies.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {

// The refusals of a trade post's send button, and its label when it takes the train.
namespace TradeDestinationConstants {
inline constexpr std::string_view SendTrain = "UI/States/TradeDestination/SendTrain";
inline constexpr std::string_view NotTradeDestination = "UI/States/TradeDestination/NotTradeDestination";
inline constexpr std::string_view Error = "UI/States/TradeDestination/Error";
inline constexpr std::string_view UnidentifiedCurrency = "UI/States/TradeDestination/UnidentifiedCurrency";
inline constexpr std::string_view NoWarehouseCapacity = "UI/States/TradeDestination/NoWarehouseCapacity";
inline constexpr std::string_view NotEnoughResources = "UI/States/TradeDestination/NotEnoughResources";
inline constexpr std::string_view NotEnoughCurrency = "UI/States/TradeDestination/NotEnoughCurrency";
}  // namespace TradeDestinationConstants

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
  // Whether the post takes a train now, weighing one trade step of its definition against the balances and the
  // warehouse: no error, or the refusal key that the send button shows. Missing definitions are logged.
  Result CheckTrade(const TradeDestination& destination);
  // The trade steps that a train of this cargo would carry now, by the server's rule over the client's balances; 0
  // where the server would refuse the send.
  std::int32_t PreviewSteps(const TradeDestination& destination, std::int32_t cargo);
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

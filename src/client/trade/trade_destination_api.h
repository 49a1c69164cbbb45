// The client end of the trade destination service: each call tests what it can on the client's copies, sends, and
// mirrors a successful answer into the destinations, trains, balances and warehouse ledger.
#pragma once

#include "base/async/task.h"
#include "client/destination/destination_kind.h"
#include "client/trade/trade_destination_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/trade/trade_destination.h"

namespace Tavrin::Lumex {

class TradeDestinationServiceFacade final : public FeatureFacade<TradeDestinationActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// What a send paid, the destination's price scaled by the steps the server counted.
struct [[nodiscard]] CreateAssignmentTradeResult : Result {
  Lumex::Price Price;

  using Result::Result;
};

class TradeDestinationApi final : public AApi<TradeDestinationServiceFacade>, public IDestinationKind {
 public:
  TradeDestinationApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : AApi(services), destinations(stock, trains, definitions) {}

  TradeDestinationCache& Destinations() { return destinations; }

  // Null, with an error logged, when the destination is not cached.
  const TradeDestination* GetTradeDestination(Id destinationId);
  const TradeDestination* GetTradeDestinationByDefinitionId(Id definitionId) const {
    return destinations.FindByDefinition(definitionId);
  }
  std::vector<TradeDestination> GetTradeDestinationsByMapId(Id mapId) const { return destinations.OnMap(mapId); }

  Task<Result> Load();
  Task<CreateAssignmentTradeResult> CreateAssignment(Id trainId, Id destinationId);
  Task<TradeDestinationClaimAssignmentResult> ClaimAssignment(Id trainId);
  Task<TradeDestinationClaimAllAssignmentsResult> ClaimAllAssignments(Id destinationId);
  Task<TradeDestinationUnlockResult> Unlock(Id destinationId);

  std::string_view DestinationType() const override { return TradeDestination::DestinationType; }
  Id DestinationMapId(Id destinationId) override { return MapIdOf(destinations.Find(destinationId)); }
  const Assignment* FindTrip(Id destinationId, Id trainId) override {
    return TripIn(destinations.Find(destinationId), trainId);
  }
  Task<Result> ClaimTrip(Train train) override;

 private:
  TradeDestinationCache destinations;
  Logger logger = LogManager::GetLogger("TradeDestinationApi");
};

}  // namespace Tavrin::Lumex

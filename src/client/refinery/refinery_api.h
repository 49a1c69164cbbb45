// The client end of the refinery service: each call tests what it can on the client's copies, sends, and mirrors a
// successful answer into the refineries, trains, dispatchers, balances and warehouse ledger.
#pragma once

#include "base/async/task.h"
#include "base/clock.h"
#include "client/destination/destination_kind.h"
#include "client/refinery/refinery_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "model/refinery/refinery.h"

namespace Tavrin::Lumex {

class RefineryServiceFacade final : public FeatureFacade<RefineryActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

class RefineryApi final : public AApi<RefineryServiceFacade>, public IDestinationKind {
 public:
  RefineryApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : AApi(services), clock(services.Clock), refineries(stock, trains, definitions) {}

  RefineryCache& Refineries() { return refineries; }

  Task<Result> Load();
  // The answer carries the battle-pass points of the trip.
  Task<RefineryCreateAssignmentResult> CreateSendAssignment(Id trainId, Id refineryId, Id currencyDefinitionId);
  Task<Result> CreateFetchAssignment(Id trainId, Id refineryId);
  // Without a speed-up a claim waits for the trip's end.
  Task<Result> ClaimSendAssignment(Id trainId, std::optional<PaidBy> speedup = std::nullopt);
  Task<Result> ClaimFetchAssignment(Id trainId, std::optional<PaidBy> speedup = std::nullopt);

  std::string_view DestinationType() const override { return Refinery::DestinationType; }
  Id DestinationMapId(Id refineryId) override { return MapIdOf(refineries.Find(refineryId)); }
  const Assignment* FindTrip(Id refineryId, Id trainId) override {
    return TripIn(refineries.Find(refineryId), trainId);
  }
  // A pick-up is claimed as one, and any other trip here as a delivery.
  Task<Result> ClaimTrip(Train train) override;
  // The answer names the slot that started.
  Task<RefineryStartProductionResult> StartProduction(Id refineryId, std::int32_t slotIndex);
  // The answer carries what the claim paid.
  Task<RefineryFinishProductionResult> FinishProduction(Id refineryId, std::int32_t slotIndex);
  Task<RefineryFinishProductionResult> SpeedUpProduction(Id refineryId, std::int32_t slotIndex, bool isVideo);
  Task<Result> BuyProductionSlot(Id refineryId);
  Task<Result> UpgradeRefinery(Id refineryId);

 private:
  // A delivery and a pick-up are claimed alike: the client's test, the request, whose speed-up is paid by currency
  // or by a video, and the answer mirrored into the copies.
  template <typename Answer>
  Task<Result> Claim(ServiceAction<RefineryActions::ServiceId, RefineryClaimAssignmentRequest, Answer> action,
                     Id trainId, std::optional<PaidBy> speedup, Result (RefineryCache::*mirror)(const Answer&, bool));

  const IClock& clock;
  RefineryCache refineries;
};

}  // namespace Tavrin::Lumex

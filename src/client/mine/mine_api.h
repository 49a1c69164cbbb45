// The client end of the mine service: each call tests what it can on the client's copies, sends, and mirrors a
// successful answer into the mines, trains, dispatchers, balances and warehouse ledger.
#pragma once

#include "base/async/task.h"
#include "base/clock.h"
#include "client/destination/destination_kind.h"
#include "client/mine/mine_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"

namespace Tavrin::Lumex {

class MineServiceFacade final : public FeatureFacade<MineActions::ServiceId> {
 public:
  // Without the duplicate filter that refuses a second request of a kind within a second: the map loads its mines twice
  // within one second as it opens, and the second load would be refused unsent. The screens' buttons take no second
  // press until the answer, which is what a double tap needs.
  using FeatureFacade::FeatureFacade;

  Task<LoadMinesResult> LoadMines() { return Ask<LoadMinesResult>(MineActions::LoadMines, LoadMinesRequest()); }
  Task<MineCreateAssignmentResult> CreateAssignment(MineCreateAssignmentRequest request) {
    return Ask<MineCreateAssignmentResult>(MineActions::CreateAssignment, request);
  }
  Task<MineClaimAssignmentResult> ClaimAssignment(MineClaimAssignmentRequest request) {
    return Ask<MineClaimAssignmentResult>(MineActions::ClaimAssignment, request);
  }
  Task<MineClaimAllAssignmentsResult> ClaimAllAssignments(MineClaimAllAssignmentsRequest request) {
    return Ask<MineClaimAllAssignmentsResult>(MineActions::ClaimAllAssignments, request);
  }
  Task<MineUnlockResult> Unlock(MineUnlockRequest request) {
    return Ask<MineUnlockResult>(MineActions::Unlock, request);
  }
  Task<MineClaimAllTrainsAssignmentResult> ClaimAllTrainsAssignments(MineClaimAllTrainsAssignmentsRequest request) {
    return Ask<MineClaimAllTrainsAssignmentResult>(MineActions::ClaimAllTrainsAssignments, request);
  }
  Task<MineUpgradeResult> Upgrade(MineUpgradeRequest request) {
    return Ask<MineUpgradeResult>(MineActions::Upgrade, request);
  }
  Task<MineReplenishResult> Replenish(MineReplenishRequest request) {
    return Ask<MineReplenishResult>(MineActions::Replenish, request);
  }
};

class MineApi final : public AApi<MineServiceFacade>, public IDestinationKind {
 public:
  MineApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : AApi(services), clock(services.Clock), mines(stock, trains, definitions) {}

  MineCache& Mines() { return mines; }
  const IClock& Clock() const { return clock; }

  Task<Result> Load();
  // The answer carries the battle-pass points that the send earned.
  Task<MineCreateAssignmentResult> CreateAssignment(Id trainId, Id mineId);
  // Without a speed-up the claim waits for the trip's end.
  Task<Result> ClaimAssignment(Id trainId, std::optional<PaidBy> speedup = std::nullopt);
  Task<Result> ClaimAllAssignments(Id mineId);
  Task<MineClaimAllTrainsAssignmentResult> ClaimAllTrainsAssignments(std::vector<Id> trainIds);
  Task<Result> Unlock(Id mineId);
  Task<Result> Upgrade(Id mineId);
  Task<Result> Replenish(Id mineId, bool video);

  std::string_view DestinationType() const override { return DestinationTypes::Mine; }
  Id DestinationMapId(Id mineId) override { return MapIdOf(mines.Find(mineId)); }
  const Assignment* FindTrip(Id mineId, Id trainId) override { return TripIn(mines.Find(mineId), trainId); }
  Task<Result> ClaimTrip(Train train) override { return ClaimAssignment(train.Id); }

 private:
  const IClock& clock;
  MineCache mines;
};

}  // namespace Tavrin::Lumex

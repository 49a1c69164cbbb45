// The client end of the mine service: each call tests what it can on the client's copies, sends, and mirrors a
// successful answer into the mines, trains, dispatchers, balances and warehouse ledger.
#pragma once

#include "base/clock.h"
#include "base/task.h"
#include "client/mine/mine_cache.h"
#include "framework/api.h"
#include "framework/service_facade.h"

namespace Tavrin::Lumex {

class MineServiceFacade final : public AServiceFacade {
 public:
  explicit MineServiceFacade(ClientServices services) : AServiceFacade(std::move(services)) {}

  Task<LoadMinesResult> LoadMines() {
    return Send<LoadMinesResult>(MineActions::ServiceId, MineActions::LoadMines, LoadMinesRequest());
  }
  Task<MineCreateAssignmentResult> CreateAssignment(MineCreateAssignmentRequest request) {
    return Send<MineCreateAssignmentResult>(MineActions::ServiceId, MineActions::CreateAssignment, request);
  }
  Task<MineClaimAssignmentResult> ClaimAssignment(MineClaimAssignmentRequest request) {
    return Send<MineClaimAssignmentResult>(MineActions::ServiceId, MineActions::ClaimAssignment, request);
  }
  Task<MineClaimAllAssignmentsResult> ClaimAllAssignments(MineClaimAllAssignmentsRequest request) {
    return Send<MineClaimAllAssignmentsResult>(MineActions::ServiceId, MineActions::ClaimAllAssignments, request);
  }
  Task<MineUnlockResult> Unlock(MineUnlockRequest request) {
    return Send<MineUnlockResult>(MineActions::ServiceId, MineActions::Unlock, request);
  }
  Task<MineClaimAllTrainsAssignmentResult> ClaimAllTrainsAssignments(MineClaimAllTrainsAssignmentsRequest request) {
    return Send<MineClaimAllTrainsAssignmentResult>(MineActions::ServiceId, MineActions::ClaimAllTrainsAssignments,
                                                    request);
  }
  Task<MineUpgradeResult> Upgrade(MineUpgradeRequest request) {
    return Send<MineUpgradeResult>(MineActions::ServiceId, MineActions::Upgrade, request);
  }
  Task<MineReplenishResult> Replenish(MineReplenishRequest request) {
    return Send<MineReplenishResult>(MineActions::ServiceId, MineActions::Replenish, request);
  }
};

class MineApi final : public AApi<MineServiceFacade> {
 public:
  MineApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : AApi(services), clock(services.Clock), mines(stock, trains, definitions) {}

  MineCache& Mines() { return mines; }
  const IClock& Clock() const { return clock; }

  Task<Result> Load();
  Task<Result> CreateAssignment(Id trainId, Id mineId);
  Task<Result> ClaimAssignment(Id trainId, bool speedup, bool video);
  Task<Result> ClaimAllAssignments(Id mineId);
  Task<MineClaimAllTrainsAssignmentResult> ClaimAllTrainsAssignments(std::vector<Id> trainIds);
  Task<Result> Unlock(Id mineId);
  Task<Result> Upgrade(Id mineId);
  Task<Result> Replenish(Id mineId, bool video);

 private:
  const IClock& clock;
  MineCache mines;
};

}  // namespace Tavrin::Lumex

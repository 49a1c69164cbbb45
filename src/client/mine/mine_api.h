// The client end of the mine service: each call tests what it can on the client's copies, sends, and mirrors a
// successful answer into the mines, trains, dispatchers, balances and warehouse ledger.
#pragma once

#include "base/async/task.h"
#include "base/clock.h"
#include "client/destination/destination_kind.h"
#include "client/mine/mine_cache.h"
#include "framework/protocol/api.h"
#include "framework/protocol/request_filter.h"
#include "model/mine/mine.h"

namespace Tavrin::Lumex {

// A request equal to one sent within the same second is refused unsent, as a doubled tap. The load is let through:
// the map loads the mines twice within a second as it opens, and a refused load would leave it without them.
class MineServiceFacade final : public ContentFilteredFacade<MineActions::ServiceId> {
 public:
  using ContentFilteredFacade::ContentFilteredFacade;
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

  std::string_view DestinationType() const override { return Mine::DestinationType; }
  Id DestinationMapId(Id mineId) override { return MapIdOf(mines.Find(mineId)); }
  const Assignment* FindTrip(Id mineId, Id trainId) override { return TripIn(mines.Find(mineId), trainId); }
  Task<Result> ClaimTrip(Train train) override { return ClaimAssignment(train.Id); }

 private:
  const IClock& clock;
  MineCache mines;
};

}  // namespace Tavrin::Lumex

// The client's copies of the mines of the active continent: the tests a request must pass before it is sent, and the
// mirror of each successful answer into the mines, trains, dispatchers, balances and warehouse ledger. Production is
// settled on the copies with the same rule as on the server.
#pragma once

#include <memory>
#include <vector>

#include "base/types/ordered_map.h"
#include "client/destination/cached_copies.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/mine/mine_messages.h"

namespace Tavrin::Lumex {

std::string MineNotOnApiLevel(Id mineId);

// What a mine can do for a train now, as the client counts its production.
enum class MineLoad { Ready, Empty, WarehouseFull };

class MineCache {
 public:
  MineCache(ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : stock(stock), trains(trains), definitions(definitions) {}

  void Replace(const std::vector<std::shared_ptr<Mine>>& loaded) { ReplaceCopies(mines, loaded); }
  Mine* Find(Id mineId) { return mines.Find(mineId); }
  std::vector<Mine> All() const { return ValuesOf(mines); }
  // The first mine, in load order and on any map, that yields that resource.
  const Mine* ForResource(Id resourceId) const;

  // Whether the mine can load a train now: its production counted up to now, it holds units and the warehouse has
  // room. The mine screen's send buttons ask this, and so does the send's own check.
  MineLoad LoadFor(Id mineId, DateTime now);

  // Before sending. Each answers the refusal the player sees, or success.
  Result CheckSend(Id trainId, Id mineId, DateTime now);
  Result CheckClaim(Id trainId, std::optional<PaidBy> speedup, DateTime now);
  Result CheckUnlock(Id mineId);
  Result CheckUpgrade(Id mineId);
  Result CheckReplenish(Id mineId, bool video, DateTime now);

  // After a successful answer.
  Result MirrorSend(const MineCreateAssignmentResult& answer, Id trainId, Id mineId, DateTime now);
  Result MirrorClaim(const MineClaimAssignmentResult& answer, bool paidSpeedup);
  Result MirrorClaimAll(const MineClaimAllAssignmentsResult& answer);
  void MirrorClaimAllTrains(MineClaimAllTrainsAssignmentResult& answer);
  void MirrorUnlock(Id mineId);
  void MirrorUpgrade(Id mineId, const MineUpgradeResult& answer);
  void MirrorReplenish(Id mineId, bool video, const MineReplenishResult& answer);
  void OnStepCompleted(Id stepId);

 private:
  const MineDefinition* DefinitionOf(const Mine& mine) const { return definitions.Find(mine.Definition); }
  Result MirrorClaimedTrip(const MineClaimAssignmentResult& answer);

  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  OrderedMap<Id, Mine> mines;
};

}  // namespace Tavrin::Lumex

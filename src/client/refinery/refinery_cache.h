// The client's copies of the refineries of the active continent: the lookups of the map and the screens, the tests a
// request must pass before it is sent, and the mirror of each successful answer into the refineries, trains,
// dispatchers, balances and warehouse ledger, moved exactly as the server moved them.
#pragma once

#include <memory>
#include <vector>

#include "base/types/ordered_map.h"
#include "client/destination/cached_copies.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/refinery/refinery_messages.h"

namespace Tavrin::Lumex {

std::string RefineryNotOnApiLevel(Id refineryId);

inline constexpr std::string_view RefineryDefinitionMissing = "Refinery definition not found";
inline constexpr std::string_view MissingRefinery = "Refinery with id {Id} does not exist";

class RefineryCache {
 public:
  RefineryCache(ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : stock(stock), trains(trains), definitions(definitions) {}

  void Replace(const std::vector<std::shared_ptr<Refinery>>& loaded) { ReplaceCopies(refineries, loaded); }
  // A refinery placed since the load, as a finished construction site's.
  Result Add(const Refinery& refinery);

  // Null when it is not cached: the map and the screens ask of refineries that need not be there.
  Refinery* Find(Id refineryId) { return refineries.Find(refineryId); }
  // Null, with an error logged, when it is not cached: the operations on one refinery expect it to be.
  Refinery* Get(Id refineryId) { return FindLogged(refineries, refineryId, logger, MissingRefinery); }
  const Refinery* Get(Id refineryId) const { return FindLogged(refineries, refineryId, logger, MissingRefinery); }
  const Refinery* FindByDefinition(Id definitionId) const;
  std::vector<Refinery> OnMap(Id mapId) const { return ValuesWhere(refineries, &Refinery::MapId, mapId); }
  std::vector<Refinery> All() const { return ValuesOf(refineries); }
  // The first refinery, in load order, whose product is that resource; on one map or on any.
  const Refinery* ForResource(Id resourceId, std::optional<Id> mapId = {}) const;

  // Before sending. Each answers the refusal the player sees, or success.
  Result CheckClaim(Id trainId, std::optional<PaidBy> speedup, DateTime now);
  Result CheckProduction(Id refineryId) const;
  Result CheckFinish(Id refineryId, std::int64_t slotIndex) const;
  Result CheckSpeedUp(Id refineryId, std::int32_t slotIndex, bool video, DateTime now);

  // After a successful answer.
  Result MirrorSend(const RefineryCreateAssignmentResult& answer, Id trainId, Id refineryId, DateTime now);
  Result MirrorClaimDelivery(const RefineryClaimSendAssignmentResult& answer, bool paidSpeedup);
  Result MirrorClaimPickUp(const RefineryClaimFetchAssignmentResult& answer, bool paidSpeedup);
  void MirrorStart(Id refineryId, const RefineryStartProductionResult& answer, DateTime now);
  void MirrorFinish(Id refineryId, const RefineryFinishProductionResult& answer);
  void MirrorSpeedUp(Id refineryId, const RefineryFinishProductionResult& answer);
  void MirrorBuySlot(Id refineryId, const RefineryBuyProductionSlotResult& answer);
  void MirrorUpgrade(Id refineryId);

 private:
  const RefineryDefinition* DefinitionOf(const Refinery& refinery) const {
    return definitions.Find(refinery.Definition);
  }
  // Takes the trips and the store of the refinery the answer carries, and the train's side of its trip.
  Result TakeAnswered(const std::shared_ptr<Refinery>& answered, const std::shared_ptr<Train>& train);

  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  OrderedMap<Id, Refinery> refineries;
  Logger logger = LogManager::GetLogger("RefineryApi");
};

}  // namespace Tavrin::Lumex

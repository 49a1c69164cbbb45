// The game server's refineries: load, send delivery and pick-up trains, claim them, and run the production slots
// (start, finish, speed up, buy a slot, upgrade). Each action tests everything it needs first, then changes, then
// answers; a refusal changes nothing.
#pragma once

#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/refinery/refinery_messages.h"
#include "server/assignment/delivery_trains.h"
#include "server/assignment/destination_records.h"
#include "server/currency/currency_teller.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/repositories/map_site_repository.h"
#include "server/session/session.h"
#include "server/settings/debug_settings_service.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

// The refineries, indexed by map.
using RefineryRepository = MapSiteRepository<Refinery>;

// What every delivery destination takes, and the refineries' own table.
struct RefineryServiceParts : DeliveryTrainParts {
  RefineryRepository& Refineries;
};

class RefineryService final : public AService<Session, RefineryActions::ServiceId> {
 public:
  explicit RefineryService(RefineryServiceParts parts);

  LoadRefineriesResult LoadRefineries(Session& session, const LoadRefineriesRequest& request);
  RefineryCreateAssignmentResult CreateSendAssignment(Context& context,
                                                      const RefineryCreateSendAssignmentRequest& request);
  RefineryCreateAssignmentResult CreateFetchAssignment(Context& context,
                                                       const RefineryCreateFetchAssignmentRequest& request);
  RefineryClaimSendAssignmentResult ClaimSendAssignment(Context& context,
                                                        const RefineryClaimSendAssignmentRequest& request);
  RefineryClaimFetchAssignmentResult ClaimFetchAssignment(Context& context,
                                                          const RefineryClaimFetchAssignmentRequest& request);
  RefineryStartProductionResult StartProduction(Context& context, const RefineryStartProductionRequest& request);
  RefineryFinishProductionResult FinishProduction(Context& context, const RefineryFinishProductionRequest& request);
  RefineryFinishProductionResult SpeedUpProduction(Context& context, const RefineryProductionSpeedupRequest& request);
  RefineryBuyProductionSlotResult BuyProductionSlot(Context& context, const RefineryBuyProductionSlotRequest& request);
  RefineryUpgradeResult UpgradeRefinery(Context& context, const RefineryUpgradeRequest& request);

 private:
  struct Claim;
  enum class TrainKind { Delivery, PickUp };

  // The refinery on the player's continent and its definition; another continent's reads as one that does not exist.
  struct Located {
    std::shared_ptr<Refinery> Refinery;
    const RefineryDefinition* Definition = nullptr;
  };
  DataResult<Located> Locate(const Session& session, Id refineryId) const;
  // As `Locate`, and the refinery's production slot of that index.
  struct LocatedSlot {
    std::shared_ptr<Refinery> Refinery;
    const RefineryDefinition* Definition = nullptr;
    RefineryProductionSlot* Slot = nullptr;
  };
  DataResult<LocatedSlot> LocateSlot(const Session& session, Id refineryId, std::int64_t slotIndex) const;

  // The train's trip of that kind at a refinery, tested, with the early finish it asks for checked.
  template <typename Request>
  DataResult<Claim> FindClaim(const Session& session, const Request& request, TrainKind kind) const;
  // The start of both sends: the refinery, a free train and a free dispatcher.
  struct Send;
  template <typename Request>
  DataResult<Send> PrepareSend(const Session& session, const Request& request) const;
  RefineryCreateAssignmentResult FinishSend(Context& context, Send& send, RewardTable load, TrainKind kind,
                                            std::int32_t battlePassPoints);
  // The end of both claims: the trip leaves the refinery and the train, the dispatcher is freed and the claim counted;
  // the answer carries the train, the refinery, the early finish's price and the release.
  template <typename Answer>
  Answer EndClaim(const Claim& claim);

  RefineryServiceParts parts;
  DeliveryTrains trains;
  Logger logger = LogManager::GetLogger("Packages/com.tavrin.lumex.refinery-package/Runtime/Server/RefineryService");
};

}  // namespace Tavrin::Lumex

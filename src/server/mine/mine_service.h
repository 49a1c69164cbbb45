// The game server's mines: load, send a train, claim one trip, all finished trips at a mine or a list of trains,
// unlock, upgrade and replenish, and the journey times that onboarding steps change. Each action tests everything it
// needs first, then changes, then answers; a refusal changes nothing.
#pragma once

#include <vector>

#include "base/clock.h"
#include "framework/content/data_repository.h"
#include "framework/services/log_manager.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/mine/mine_messages.h"
#include "server/assignment/delivery_trains.h"
#include "server/assignment/destination_records.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/repositories/map_site_repository.h"
#include "server/session/session.h"
#include "server/settings/debug_settings_service.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

// The mines, indexed by map.
using MineRepository = MapSiteRepository<Mine>;

// What every delivery destination takes, and the mines' own table.
struct MineServiceParts : DeliveryTrainParts {
  MineRepository& Mines;
};

class MineService final : public AService<Session, MineActions::ServiceId> {
 public:
  explicit MineService(MineServiceParts parts);

  LoadMinesResult LoadMines(Session& session, const LoadMinesRequest& request);
  MineCreateAssignmentResult CreateAssignment(Context& context, const MineCreateAssignmentRequest& request);
  MineClaimAssignmentResult ClaimAssignment(Context& context, const MineClaimAssignmentRequest& request);
  MineClaimAllAssignmentsResult ClaimAllAssignments(Context& context, const MineClaimAllAssignmentsRequest& request);
  MineUnlockResult Unlock(Context& context, const MineUnlockRequest& request);
  MineClaimAllTrainsAssignmentResult ClaimAllTrainsAssignments(Context& context,
                                                               const MineClaimAllTrainsAssignmentsRequest& request);
  MineUpgradeResult Upgrade(Context& context, const MineUpgradeRequest& request);
  MineReplenishResult Replenish(Context& context, const MineReplenishRequest& request);

  // Retimes the journeys of the active continent's mines once an onboarding step is completed.
  void OnStepCompleted(Session& session, Id stepId);

 private:
  struct Claim;

  // The session's mine: another continent's counts as missing, as does one that does not exist.
  std::shared_ptr<Mine> FindMine(const Session& session, Id mineId) const;
  // The session's mine and its definition; either missing is the refusal that names it.
  struct Located {
    std::shared_ptr<Lumex::Mine> Mine;
    const MineDefinition* Definition = nullptr;
  };
  DataResult<Located> Locate(const Session& session, Id mineId) const;
  // Finds the train's mine trip and checks that it may be claimed now, without a speed-up.
  DataResult<Claim> FindFinishedTrip(const Session& session, Id trainId) const;
  void SendClaimEvent(const Mine& mine, const Train& train);

  MineServiceParts parts;
  DeliveryTrains trains;
  Logger logger = LogManager::GetLogger("Packages/com.tavrin.lumex.mine-package/Runtime/Server/MineService");
};

}  // namespace Tavrin::Lumex

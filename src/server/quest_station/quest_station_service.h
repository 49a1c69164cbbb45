// The game server's quest stations: load them, send a train with the current task's currency, claim a finished task's
// reward and move on, and speed a travelling train up. Each action tests everything first, then changes, then
// answers; a refusal changes nothing.
#pragma once

#include <memory>
#include <vector>

#include "model/quest_station/quest_station_messages.h"
#include "server/assignment/delivery_trains.h"
#include "server/assignment/destination_records.h"
#include "server/level/player_level_service.h"
#include "server/repositories/map_site_repository.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

// The quest stations, indexed by map.
using QuestStationRepository = MapSiteRepository<QuestStation>;

struct QuestStationServiceParts {
  QuestStationRepository& Stations;
  DeliveryTrains& Trains;
  RewardDistributor& Rewards;
  ExperienceDistributor& Roller;
  PlayerLevelRepository& Levels;
};

class QuestStationService final : public AService<Session, QuestStationActions::ServiceId> {
 public:
  explicit QuestStationService(QuestStationServiceParts parts);

  LoadQuestStationsResult LoadQuestStations(Session& session, const LoadQuestStationsRequest& request);
  QuestStationCreateAssignmentResult CreateAssignment(Context& context,
                                                      const QuestStationCreateAssignmentRequest& request);
  QuestStationClaimQuestResult ClaimQuest(Context& context, const QuestStationClaimQuestRequest& request);
  QuestStationSpeedupAssignmentResult Speedup(Context& context, const QuestStationSpeedupAssignmentRequest& request);

 private:
  // A station of the active continent with its definition and, where asked for, the task in hand.
  struct Located {
    std::shared_ptr<QuestStation> Station;
    const QuestStationDefinition* Definition = nullptr;
    const QuestStationTaskDefinition* Task = nullptr;
  };

  DataResult<Located> Locate(const Session& session, Id stationId) const;
  // As `Locate`, and a station whose tasks are all done is refused.
  DataResult<Located> LocateCurrentTask(const Session& session, Id stationId) const;

  QuestStationServiceParts parts;
  Logger logger = LogManager::GetLogger(
      "Packages/com.tavrin.lumex.quest-station-destination-package/Runtime/Server/QuestStationService");
};

}  // namespace Tavrin::Lumex

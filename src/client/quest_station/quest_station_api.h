// The client end of the quest station service: the player's stations of the active continent, the tests before a
// send, a claim and a speed-up, and the mirror of each answer into the stations, trains, dispatchers, balances and
// warehouse ledger.
#pragma once

#include <vector>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/types/ordered_map.h"
#include "client/destination/destination_kind.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/service_facade.h"
#include "framework/services/log_manager.h"
#include "model/common/game_analytics.h"
#include "model/quest_station/quest_station.h"
#include "model/quest_station/quest_station_messages.h"

namespace Tavrin::Lumex {

class QuestStationServiceFacade final : public FeatureFacade<QuestStationActions::ServiceId> {
 public:
  using FeatureFacade::FeatureFacade;
};

// The client's copies of the stations, and the rules run on them before and after each request.
class QuestStationCache {
 public:
  QuestStationCache(ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions)
      : stock(stock), trains(trains), definitions(definitions) {}

  void Replace(const std::vector<std::shared_ptr<QuestStation>>& loaded);
  // A station placed since the load, as a finished construction site's; a station already cached is kept.
  void Add(const QuestStation& station);

  // Null, after logging, when it is not cached.
  QuestStation* Find(Id stationId);
  QuestStation* FindByDefinition(Id definitionId, Id mapId);
  std::vector<QuestStation> OnMap(Id mapId) const { return ValuesWhere(stations, &QuestStation::MapId, mapId); }
  std::vector<QuestStation> All() const { return ValuesOf(stations); }
  const QuestStationDefinition* DefinitionOf(const QuestStation& station) const {
    return definitions.Find(station.DefinitionId);
  }
  // The task in hand, or null for a completed station.
  const QuestStationTaskDefinition* CurrentTask(const QuestStation& station) const;
  // The stage counted from 1, and the number of stages.
  std::pair<std::int32_t, std::int32_t> GetStage(const QuestStation& station) const;
  bool IsCurrentTaskFinished(QuestStation& station, DateTime now) const;

  Result CheckSend(Id trainId, Id stationId, DateTime now);
  Result CheckSpeedup(Id trainId, bool video, DateTime now);
  void MirrorSend(const QuestStationCreateAssignmentResult& answer, Id stationId, DateTime now);
  // The reward goes through the reward API when there is one, so that its trains, dispatchers and chests arrive too.
  void MirrorClaim(const QuestStationClaimQuestResult& answer, QuestStation& station, PlayerLevelApi* levels,
                   RewardApi* rewards);
  void MirrorSpeedup(const QuestStationSpeedupAssignmentResult& answer, bool video);

 private:
  ClientStock& stock;
  TrainCache& trains;
  const DefinitionSet& definitions;
  OrderedMap<Id, QuestStation> stations;
  Logger logger = LogManager::GetLogger("QuestStationApi");
};

class QuestStationApi final : public AApi<QuestStationServiceFacade>, public IDestinationKind {
 public:
  // Without a level API the claims send no player level and mirror no experience.
  QuestStationApi(ClientServices services, ClientStock& stock, TrainCache& trains, const DefinitionSet& definitions,
                  IGameAnalytics& analytics, PlayerLevelApi* levels = nullptr)
      : AApi(services),
        clock(services.Clock),
        definitions(definitions),
        analytics(analytics),
        levels(levels),
        stations(stock, trains, definitions) {}

  QuestStationCache& Stations() { return stations; }
  // Without it, a claim mirrors only the reward's currencies and experience.
  void SetRewards(RewardApi* api) { rewards = api; }

  // An error answer keeps the stations cached before.
  Task<Result> Load();
  Task<QuestStationCreateAssignmentResult> CreateAssignment(Id trainId, Id stationId);
  Task<QuestStationClaimQuestResult> ClaimQuest(Id stationId);
  Task<QuestStationSpeedupAssignmentResult> SpeedupAssignment(Id trainId, bool seenVideo);

  // A quest station's trip ends with the quest's claim, not the train's.
  std::string_view DestinationType() const override { return QuestStation::DestinationType; }
  Id DestinationMapId(Id stationId) override { return MapIdOf(stations.Find(stationId)); }
  const Assignment* FindTrip(Id stationId, Id trainId) override { return TripIn(stations.Find(stationId), trainId); }

 private:
  void SendCompleted(const QuestStation& station);

  const IClock& clock;
  const DefinitionSet& definitions;
  IGameAnalytics& analytics;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  QuestStationCache stations;
};

// The first rarity a destination lists, by name, for analytics; empty when it lists none.
std::string FirstRarityName(const std::vector<Selection<TrainRarityDefinition>>& rarities,
                            const DefinitionSet& definitions);

}  // namespace Tavrin::Lumex

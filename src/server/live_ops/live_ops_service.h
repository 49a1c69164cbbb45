// Live-ops events on the server: the players' events and quests, the scheduler that picks the schedule due now, the
// creator of a player's event with a quest per pin, the generator of one quest, and the service that loads, ends and
// starts events, pays stage rewards, sends trains with resources to event quests and pays finished quests.
#pragma once

#include <memory>
#include <vector>

#include "kernel/collections/random.h"
#include "model/live_ops/live_ops_rules.h"
#include "server/assignment/delivery_trains.h"
#include "server/level/player_level_service.h"
#include "server/map/continent_service.h"
#include "server/repositories/indexed_repository.h"
#include "server/reward/reward_distributor.h"

namespace Tavrin::Lumex {

class LiveOpsEventRepository final : public UniqueKeyRepository<LiveOpsEvent, &LiveOpsEvent::UserId> {
 public:
  explicit LiveOpsEventRepository(std::shared_ptr<ITableSource> source)
      : UniqueKeyRepository(std::move(source), "live-ops event", "user") {}

  Pointer GetLiveOpsEventByUserId(Id userId) const { return ByKey(userId); }
};

class LiveOpsEventQuestRepository final : public GroupedRepository<LiveOpsEventQuest, &LiveOpsEventQuest::EventId> {
 public:
  explicit LiveOpsEventQuestRepository(std::shared_ptr<ITableSource> source)
      : GroupedRepository(std::move(source), "live-ops quest", "event") {}

  std::vector<Pointer> GetByEventId(Id eventId) const { return InGroup(eventId); }
  void RemoveByEventId(Id eventId);
};

// The schedule whose current occurrence started last among those announced or running now; the earlier in the
// table wins a tie. None when no schedule is in its announced or active time.
const LiveOpsEventScheduleDefinition* GetScheduledEvent(const DefinitionSet& definitions, DateTime now);

struct LiveOpsParts : RewardingParts {
  LiveOpsEventRepository& Events;
  LiveOpsEventQuestRepository& Quests;
  // The trains, balances, dispatchers, warehouse, debug settings and analytics of sends.
  DeliveryTrains& Deliveries;
  // The maps the player has reached.
  const MapRepository& Maps;
  IRandom& Random;
};

class LiveOpsEventService final : public AService<Session, LiveOpsEventActions::ServiceId> {
 public:
  explicit LiveOpsEventService(LiveOpsParts parts);

  LoadLiveOpsEventsResult LoadLiveOpsEvent(Session& session, const LoadLiveOpsEventsRequest& request);
  ClaimLiveOpsEventStageResult ClaimStage(Context& context, const ClaimLiveOpsEventStageRequest& request);
  LiveOpsEventQuestCreateAssignmentResult CreateAssignment(Context& context,
                                                           const LiveOpsEventQuestCreateAssignmentRequest& request);
  LiveOpsEventQuestClaimQuestResult ClaimQuest(Context& context, const LiveOpsEventQuestClaimRequest& request);

  // The player's event for the schedule, with a quest for each pin that the player's level opens, in the authored
  // order of the pins' quest chances; saved.
  LoadLiveOpsEventsResult Create(const Session& session, const LiveOpsEventScheduleDefinition& schedule);

  // One quest for the pin, rolled by the weights of its quests, a resource row the level allows and a target in steps
  // of 5; saved. Null, after a log line, when no quest or row can be picked.
  std::shared_ptr<LiveOpsEventQuest> CreateQuest(const LiveOpsEventPinQuestChance& pin, std::int32_t playerLevel,
                                                 Id eventId);

 private:
  // The player's own quest of that id: one of the player's event.
  std::shared_ptr<LiveOpsEventQuest> FindQuest(const Session& session, Id questId) const;
  std::optional<Id> HighestMap(Id userId) const;

  LiveOpsParts parts;
  Logger logger =
      LogManager::GetLogger("./Packages/com.tavrin.lumex.live-ops-events/Runtime/Server/LiveOpsEventService");
  // The quests of an event's pins are made as the generator of the event's quests logs them.
  Logger generatorLogger = LogManager::GetLogger(
      "./Packages/com.tavrin.lumex.live-ops-events/Runtime/Server/LifeCycle/LiveOpsEventQuestGenerator");
};

}  // namespace Tavrin::Lumex

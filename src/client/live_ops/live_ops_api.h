// The client end of live-ops events: the player's event and its quests as the server last answered them, the listener
// that turns the event's statistic into progress along the stage ladder, what the main screen's widget shows, the
// tests before a stage claim, a train sent to a quest and a quest claim, and the mirror of each answer into the
// balances, warehouse ledger, trains and dispatchers.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/json/json.h"
#include "base/types/ordered_map.h"
#include "client/destination/destination_kind.h"
#include "client/level/player_level_api.h"
#include "client/reward/reward_api.h"
#include "client/statistics/statistics_api.h"
#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "framework/protocol/api.h"
#include "framework/protocol/request_filter.h"
#include "framework/protocol/service_facade.h"
#include "model/live_ops/live_ops.h"
#include "model/live_ops/live_ops_rules.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

// Every request, the load too, goes through the filter of doubled requests.
class LiveOpsEventServiceFacade final : public ContentFilteredFacade<LiveOpsEventActions::ServiceId> {
 public:
  using ContentFilteredFacade::ContentFilteredFacade;
};

enum class LiveOpsEventState { InProgress = 0, Completed = 10 };

struct LiveOpsEventProgressData {
  // The statistic's growth since the event was made.
  std::int32_t Value = 0;
  float Percentage = 0;
  Asset2DKeyDefinition Asset2DKey;
};

struct LiveOpsEventStageModel {
  bool IsClaimable = false;
  bool IsClaimed = false;
};

struct EventWidgetResources {
  Asset2DKeyDefinition WidgetIcon;
  std::string LocalizationKey;
};

struct EventWidgetData {
  Lumex::EventStateData EventStateData;
  std::int32_t UnclaimedStagesCount = 0;
  bool Visited = false;
  EventWidgetResources Resources;
};

// Follows the event's statistic: the bar has one equal segment per stage, the segment of the stage in progress filled
// by the share of its target reached. Once the whole ladder is reached it stays completed.
class LiveOpsEventStatisticListener final : public ClientStatisticListener {
 public:
  // The event is the client's copy, which claims extend; it outlives the listener.
  LiveOpsEventStatisticListener(const Lumex::LiveOpsEvent& event, const Lumex::LiveOpsEventDefinition& definition,
                                const DefinitionSet& definitions);

  void Update(const Statistic& statistic) override;

  const Lumex::LiveOpsEvent& LiveOpsEvent() const { return event; }
  const Lumex::LiveOpsEventDefinition& LiveOpsEventDefinition() const { return definition; }
  LiveOpsEventState State() const { return state; }
  std::int64_t Progress() const { return statistic.Value - event.InitialStatisticValue; }
  LiveOpsEventProgressData GetCurrentProgress() const;
  // A position outside the ladder is neither claimable nor claimed.
  LiveOpsEventStageModel GetStage(std::int32_t index) const;
  bool IsCompleted() const { return state == LiveOpsEventState::Completed; }
  // The stages reached and not claimed, the last one included once the ladder is complete.
  std::int32_t GetUnclaimedStagesCount() const;

 private:
  const Lumex::LiveOpsEvent& event;
  // Copies, so that a later content load leaves the listener whole.
  Lumex::LiveOpsEventDefinition definition;
  Asset2DKeyDefinition statisticIcon;
  LiveOpsEventState state = LiveOpsEventState::InProgress;
  Statistic statistic;
  float currentProgressInPercentage = 0;
};

class ContinentApi;

class LiveOpsEventApi final : public AApi<LiveOpsEventServiceFacade>, public Lifetime, public IDestinationKind {
 public:
  // The visited marks live in the preferences; without them nothing counts as visited. Without the level API the
  // event is not reloaded at a level-up, and experience a reward grants waits for the level's next load.
  LiveOpsEventApi(ClientServices services, ClientStock& stock, TrainCache& trains, StatisticsApi& statistics,
                  const DefinitionSet& definitions, Preferences* preferences = nullptr,
                  PlayerLevelApi* levels = nullptr);
  ~LiveOpsEventApi() override;

  // A quest's pin is to be taken off the map: its id and the spawn point of its pin option.
  Event<Id, std::string> QuestRemoved;
  // A quest's pin is to be placed.
  Event<Id> QuestAdded;
  // A train was sent to a quest: the train id and the quest id.
  Event<Id, Id> TrainSent;

  // An answer with an error keeps what was cached before.
  Task<LoadLiveOpsEventsResult> Load();
  EventWidgetData GetWidgetData() const;
  const std::optional<Lumex::LiveOpsEvent>& LiveOpsEvent() const { return event; }
  LiveOpsEventStatisticListener* StatisticListener() const { return listener.get(); }
  OrderedMap<Id, LiveOpsEventQuest>& EventQuests() { return quests; }
  const OrderedMap<Id, LiveOpsEventQuest>& EventQuests() const { return quests; }

  Task<ClaimLiveOpsEventStageResult> ClaimStage(std::int32_t stageIndex, bool isVideo);
  Task<LiveOpsEventQuestCreateAssignmentResult> CreateAssignment(Id trainId, Id questId);
  Task<LiveOpsEventQuestClaimQuestResult> ClaimQuest(Id questId);
  // Rewards then reach the client's trains, dispatchers and chests too, and are reported as received.
  void SetRewards(RewardApi* api) { rewards = api; }
  // The player's maps, among which a quest's trip finds the map of its pin; without them it finds none.
  void SetMaps(const ContinentApi* continent) { maps = continent; }
  // Records that the player has seen the event in its status now.
  void MarkStatusVisited();
  bool IsStatusVisited(const EventStateData& state) const;

  // The preference that marks the event seen in that status.
  static std::string VisitedKey(Id eventId, LiveOpsEventStatus status);

  // A trip to the event names its quest; it ends with the quest's claim, not the train's.
  std::string_view DestinationType() const override { return LiveOpsEventQuest::DestinationType; }
  Id DestinationMapId(Id questId) override;
  const Assignment* FindTrip(Id questId, Id trainId) override;

 private:
  void ReplaceListener();
  // A free train and a quest still open to it, or the refusal the player sees.
  Result CheckSend(Id trainId, Id questId, DateTime now);
  // After a successful answer.
  void MirrorSend(const LiveOpsEventQuestCreateAssignmentResult& answer, Id trainId, Id questId);
  void MirrorClaim(const LiveOpsEventQuestClaimQuestResult& answer, Id questId);
  void MirrorReward(const std::optional<Reward>& reward, const std::string& source);
  Task<> ReloadInBackground();

  const IClock& clock;
  ClientStock& stock;
  TrainCache& trains;
  StatisticsApi& statistics;
  const DefinitionSet& definitions;
  Preferences* preferences;
  PlayerLevelApi* levels;
  RewardApi* rewards = nullptr;
  const ContinentApi* maps = nullptr;
  std::optional<Lumex::LiveOpsEvent> event;
  OrderedMap<Id, LiveOpsEventQuest> quests;
  std::unique_ptr<LiveOpsEventStatisticListener> listener;
  Logger logger = LogManager::GetLogger("LiveOpsEventApi");
  Logger tripLogger = LogManager::GetLogger("AssignmentHelper");
};

}  // namespace Tavrin::Lumex

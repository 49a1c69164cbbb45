/*
 * Holds the player's live-ops event and quests and keeps them in step with the server. Load
 * replaces the copies and builds a new statistic listener, which turns the statistic's growth into
 * stage progress for the widget and for the test before a stage claim. Sends and claims go to the
 * server first, and only a successful answer is mirrored into quests, stock, trains and rewards.
 * Handlers of the three events are called after the quest map has changed, so they can read the
 * new state. The listener refers to the event held here, so the two must be replaced together.
 */
#include "client/live_ops/live_ops_api.h"

#include <algorithm>

#include <fmt/format.h>

#include "client/destination/send_step.h"
#include "client/map/continent_api.h"
#include "model/live_ops/live_ops.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

using namespace LiveOpsEventExtension;
using namespace LiveOpsQuestExtension;

LiveOpsEventStatisticListener::LiveOpsEventStatisticListener(const Lumex::LiveOpsEvent& event,
                                                             const Lumex::LiveOpsEventDefinition& definition,
                                                             const DefinitionSet& definitions)
    : ClientStatisticListener(definition.StatisticDefinition.DefinitionId), event(event), definition(definition) {
  // When the definitions lack the statistic, the icon stays empty and progress still works.
  if (const StatisticDefinition* found = definitions.Find(definition.StatisticDefinition)) {
    statisticIcon.Asset2DKey = found->Asset2DKey;
  }
}

void LiveOpsEventStatisticListener::Update(const Statistic& value) {
  // Stored before the test for completion, so Progress() goes on growing after the ladder is
  // complete while the bar and the state stay as they are.
  statistic = value;
  if (state == LiveOpsEventState::Completed) {
    return;
  }
  const std::int64_t progress = Progress();
  const LiveOpsStageData stages = GetCurrentStageInProgress(definition, progress);
  const auto count = static_cast<std::int32_t>(stages.SortedStages.size());
  if (count > 0) {
    // Clamped so that a stage number outside the ladder still gives a valid index into the sorted
    // stages.
    const std::int32_t position = std::clamp(stages.CurrentStageInProgress, 0, count - 1);
    const auto target = static_cast<float>(stages.SortedStages[static_cast<std::size_t>(position)].Target);
    const float segment = 1.0F / static_cast<float>(count);
    // A stage with no target of its own is full as soon as it is reached.
    const float share =
        target > 0
            ? static_cast<float>(progress - stages.AccumulatedTargets + static_cast<std::int64_t>(target)) / target
            : 1.0F;
    // AccumulatedTargets counts the current stage's own target, so the share adds it back. With
    // targets 10, 20 and 30, progress 20, position 1 and 30 accumulated, the share is (20 - 30 +
    // 20) / 20 = 0.5 and the bar stands at 1/3 + 1/3 * 0.5 = 0.5.
    currentProgressInPercentage =
        std::clamp(static_cast<float>(position) / static_cast<float>(count) + segment * share, 0.0F, 1.0F);
  } else {
    // A ladder without stages shows a full bar, which also avoids dividing by a count of 0.
    currentProgressInPercentage = 1;
  }
  if (progress >= TotalTarget(definition)) {
    state = LiveOpsEventState::Completed;
  }
}

LiveOpsEventProgressData LiveOpsEventStatisticListener::GetCurrentProgress() const {
  return {.Value = static_cast<std::int32_t>(Progress()),
          .Percentage = currentProgressInPercentage,
          .Asset2DKey = statisticIcon};
}

LiveOpsEventStageModel LiveOpsEventStatisticListener::GetStage(std::int32_t index) const {
  if (!HasStage(definition, index)) {
    return {};
  }
  // The claimable flag is worked out from the definition and the progress alone, so a stage
  // already claimed can have both flags set.
  return {.IsClaimable = IsClaimable(definition, index, Progress()), .IsClaimed = IsStageClaimed(event, index)};
}

std::int32_t LiveOpsEventStatisticListener::GetUnclaimedStagesCount() const {
  // Every stage whose targets the progress has reached counts, the last one too: a player who has completed the
  // ladder and not claimed its top prize is told of it, so three stages reached with none claimed count three.
  std::int32_t count = 0;
  const std::int64_t progress = Progress();
  for (std::int32_t position = 0; HasStage(definition, position); ++position) {
    if (IsClaimable(definition, position, progress) && !IsStageClaimed(event, position)) {
      ++count;
    }
  }
  return count;
}

LiveOpsEventApi::LiveOpsEventApi(ClientServices services, ClientStock& stock, TrainCache& trains,
                                 StatisticsApi& statistics, const DefinitionSet& definitions, Preferences* preferences,
                                 PlayerLevelApi* levels)
    : AApi(services),
      clock(services.Clock),
      stock(stock),
      trains(trains),
      statistics(statistics),
      definitions(definitions),
      preferences(preferences),
      levels(levels) {
  if (levels != nullptr) {
    // A level that now fits a pin option may start an event.
    levels->RegisterLevelHandler([this, watch = Watch()](std::int32_t /*level*/) {
      if (watch.IsAlive()) {
        Detach(ReloadInBackground());
      }
    });
  }
}

LiveOpsEventApi::~LiveOpsEventApi() {
  // The statistics API is given the listener by reference, so it has to let go before the listener
  // is destroyed with this object.
  if (listener) {
    statistics.RemoveListener(*listener);
  }
}

std::string LiveOpsEventApi::VisitedKey(Id eventId, LiveOpsEventStatus status) {
  // Event 7 gives "LiveOpsEvent_7_" and the name of the status, so each status of an event has a
  // mark of its own. A change to this format would orphan the marks already stored on devices.
  return fmt::format("LiveOpsEvent_{}_{}", eventId, NameOf(status));
}

Task<> LiveOpsEventApi::ReloadInBackground() {
  // A reload that fails leaves the copy as it was, and the next one tries again.
  static_cast<void>(co_await Load());
}

void LiveOpsEventApi::ReplaceListener() {
  // The listener of an event replaced or gone stops hearing the statistic.
  if (listener) {
    // Removed first, then destroyed: the other order would leave the statistics API with a
    // reference to a dead object.
    statistics.RemoveListener(*listener);
    listener.reset();
  }
  const Lumex::LiveOpsEventDefinition* definition = event ? DefinitionOf(*event, definitions) : nullptr;
  if (definition != nullptr) {
    // The listener keeps a reference to the value inside the optional, not a copy, so that claims
    // added to the event show in its stage counts.
    listener = std::make_unique<LiveOpsEventStatisticListener>(*event, *definition, definitions);
    statistics.RegisterListener(*listener);
  }
}

Task<LoadLiveOpsEventsResult> LiveOpsEventApi::Load() {
  LoadLiveOpsEventsResult answer = co_await serviceFacade.AskOnce(LiveOpsEventActions::Load, {});
  if (answer.HasError()) {
    logger.Warning("Load: {Error}", answer.Error);
    co_return answer;
  }
  // An answer without an event clears the one held. Quests are replaced as a whole, but only when
  // the answer carries them.
  event = answer.Event;
  if (answer.EventQuests) {
    quests.clear();
    for (const LiveOpsEventQuest& quest : *answer.EventQuests) {
      quests.insert_or_assign(quest.Id, quest);
    }
  }
  // Has to follow the assignment of the event without a suspension in between, since the old
  // listener still refers to the event that was just overwritten or cleared.
  ReplaceListener();
  co_return answer;
}

bool LiveOpsEventApi::IsStatusVisited(const EventStateData& state) const {
  if (!event || state.Status == LiveOpsEventStatus::None || preferences == nullptr) {
    return false;
  }
  return preferences->GetInt(VisitedKey(event->Id, state.Status)) == 1;
}

EventWidgetData LiveOpsEventApi::GetWidgetData() const {
  EventWidgetData data;
  if (!event) {
    return data;
  }
  // The status is worked out from the clock at each call, so the widget can change as time passes
  // without a new load. With no event, or with status None, the default data is returned.
  data.EventStateData = GetLiveOpsEventStateData(*event, definitions, clock.UtcNow());
  if (data.EventStateData.Status == LiveOpsEventStatus::None) {
    return data;
  }
  data.UnclaimedStagesCount = listener ? listener->GetUnclaimedStagesCount() : 0;
  data.Visited = IsStatusVisited(data.EventStateData);
  if (const Lumex::LiveOpsEventDefinition* definition = DefinitionOf(*event, definitions)) {
    data.Resources = {.WidgetIcon = definition->ButtonImage, .LocalizationKey = definition->EventNameKey};
  }
  return data;
}

void LiveOpsEventApi::MarkStatusVisited() {
  if (!event || preferences == nullptr) {
    return;
  }
  // The mark belongs to the status at this moment; when the event moves on to another status, it
  // counts as unseen again.
  const LiveOpsEventStatus status = GetLiveOpsEventStateData(*event, definitions, clock.UtcNow()).Status;
  if (status == LiveOpsEventStatus::None) {
    return;
  }
  preferences->SetInt(VisitedKey(event->Id, status), 1);
  preferences->Save();
}

void LiveOpsEventApi::MirrorReward(const std::optional<Reward>& reward, const std::string& source) {
  if (reward) {
    RewardApi::Take(rewards, stock, levels, *reward, source);
  }
}

Task<ClaimLiveOpsEventStageResult> LiveOpsEventApi::ClaimStage(std::int32_t stageIndex, bool isVideo) {
  const Lumex::LiveOpsEventDefinition* definition = event ? DefinitionOf(*event, definitions) : nullptr;
  const std::int64_t progress = listener ? listener->Progress() : 0;
  // A stage that is not in the ladder or not yet reached is refused here without a request. With
  // no listener the progress counts as 0.
  if (definition == nullptr || !HasStage(*definition, stageIndex) || !IsClaimable(*definition, stageIndex, progress)) {
    co_return ClaimLiveOpsEventStageResult(LiveOpsTexts::ClientStageNotClaimable(event ? event->Id : 0, stageIndex));
  }
  // Kept before the wait, because a load may replace the event while the request is out. The claim
  // is then noted only if the same event is still held, while the reward is mirrored either way.
  const Id eventId = event->Id;
  ClaimLiveOpsEventStageResult answer = co_await serviceFacade.AskOnce(
      LiveOpsEventActions::ClaimStage, {.EventStageIndex = stageIndex, .IsVideo = isVideo});
  if (answer.HasError()) {
    co_return answer;
  }
  if (event && event->Id == eventId) {
    event->Stages.push_back({.Stage = stageIndex, .Claimed = true});
  }
  MirrorReward(answer.Reward, LiveOpsTexts::StageSource(stageIndex));
  co_return answer;
}

// The train is tested before the quest, so when both would refuse, the player sees the train's
// reason.
Result LiveOpsEventApi::CheckSend(Id trainId, Id questId, DateTime now) {
  if (Result train = trains.CheckAvailable(trainId, now); train.HasError()) {
    return train;
  }
  const LiveOpsEventQuest* quest = quests.Find(questId);
  if (quest == nullptr) {
    return Result(LiveOpsTexts::ClientQuestDoesNotExist(questId));
  }
  if (IsCurrentTaskFinished(*quest, now)) {
    return Result(std::string(LiveOpsTexts::QuestCompletedAfterRoute));
  }
  return {};
}

void LiveOpsEventApi::MirrorSend(const LiveOpsEventQuestCreateAssignmentResult& answer, Id trainId, Id questId) {
  const DateTime now = clock.UtcNow();
  LiveOpsEventQuest* sent = quests.Find(questId);
  if (sent != nullptr) {
    // The quest is brought up to the present before the new trip goes in, since insert_or_assign
    // overwrites an earlier trip of the same train to this quest.
    UpdateProgress(*sent, now);
    if (answer.Assignment) {
      sent->Assignment.insert_or_assign(trainId, *answer.Assignment);
    }
    if (const LiveOpsEventQuestResourceDefinition* row = GetQuestResourceDefinition(*sent, definitions)) {
      // The units leave the balance and free their room in the warehouse.
      stock.Paid({MakeTransaction(row->RequiredCurrency.DefinitionId, answer.CurrencyChange)});
    }
  }
  // Dispatchers whose trips are over are freed before the new one is assigned, so the assignment
  // works on the state as of now.
  trains.FreeArrivedDispatchers(now);
  trains.AssignDispatcher(answer.DispatcherAssignmentRequest);
  if (Train* cached = trains.Find(trainId); cached != nullptr && answer.Assignment) {
    cached->AssigneeData = AssigneeData{.DestinationType = std::string(LiveOpsEventQuest::DestinationType),
                                        .DestinationId = questId,
                                        .IsClaimable = false,
                                        .TimerData = answer.Assignment->TimerData};
    cached->PreviousAssigneeData.reset();
  }
  // Raised last, so that handlers find the quest, the stock and the train already changed.
  TrainSent.Raise(trainId, questId);
}

Task<LiveOpsEventQuestCreateAssignmentResult> LiveOpsEventApi::CreateAssignment(Id trainId, Id questId) {
  // The callbacks capture the ids by reference. That holds because this coroutine waits for
  // SendChecked, and its frame keeps the parameters alive until then.
  co_return co_await SendChecked<LiveOpsEventQuestCreateAssignmentResult>(
      CheckSend(trainId, questId, clock.UtcNow()),
      [&] {
        return serviceFacade.AskOnce(LiveOpsEventActions::CreateAssignment, {.TrainId = trainId, .QuestId = questId});
      },
      [&](const LiveOpsEventQuestCreateAssignmentResult& answer) { MirrorSend(answer, trainId, questId); });
}

Task<LiveOpsEventQuestClaimQuestResult> LiveOpsEventApi::ClaimQuest(Id questId) {
  // The empty first argument carries no refusal, so the claim is sent without a test on the client
  // and the server decides.
  co_return co_await SendChecked<LiveOpsEventQuestClaimQuestResult>(
      {}, [&] { return serviceFacade.AskOnce(LiveOpsEventActions::ClaimQuest, {.QuestId = questId}); },
      [&](const LiveOpsEventQuestClaimQuestResult& answer) { MirrorClaim(answer, questId); });
}

void LiveOpsEventApi::MirrorClaim(const LiveOpsEventQuestClaimQuestResult& answer, Id questId) {
  MirrorReward(answer.Reward, std::string(LiveOpsTexts::QuestRewardSource));
  if (const LiveOpsEventQuest* quest = quests.Find(questId)) {
    // The pin option is looked up before the erase, which ends the quest that the pointer refers
    // to. Without an event or an option there is no spawn point to name, so the quest goes without
    // a QuestRemoved.
    const LiveOpsEventPinOptionDefinition* option = event ? GetSpawnKeyData(*event, *quest, definitions) : nullptr;
    const std::string spawn = option ? option->Spawn : std::string();
    quests.erase(questId);
    if (option != nullptr) {
      QuestRemoved.Raise(questId, spawn);
    }
  }
  if (answer.RegeneratedQuest) {
    const Id added = answer.RegeneratedQuest->Id;
    // Stored before the event is raised, so a handler placing the pin can find the quest by its
    // id.
    quests.insert_or_assign(added, *answer.RegeneratedQuest);
    QuestAdded.Raise(added);
  }
}

// A train keeps the fair quest of its last trip after the quest was claimed and replaced, and the server sends it so
// at every start: a quest the player no longer holds is no trip at all, answered without a word.
Id LiveOpsEventApi::DestinationMapId(Id questId) {
  if (event && quests.Find(questId) == nullptr) {
    return -1;
  }
  const Id mapId = [&]() -> Id {
    if (!event || listener == nullptr) {
      tripLogger.Error("Unknown LiveOpsEvent for DestinationId: {Id}", questId);
      return -1;
    }
    // Not null here: an event is held, so an unknown quest id has already returned above.
    const LiveOpsEventQuest* quest = quests.Find(questId);
    const auto& options = listener->LiveOpsEventDefinition().PinOptions;
    const auto option = std::ranges::find_if(
        options, [&](const LiveOpsEventPinOptionDefinition& each) { return each.Key == quest->PinKey; });
    const Id mapDefinitionId = option == options.end() ? 0 : option->MapDefinitionId;
    if (maps != nullptr) {
      for (const auto& map : maps->Maps()) {
        if (map && map->Definition.DefinitionId == mapDefinitionId) {
          return map->Id;
        }
      }
    }
    tripLogger.Error("User has no map for Map.DefinitionId: {Id}", mapDefinitionId);
    return -1;
  }();
  // Negative means no map was found; the lambda has by then logged the particular cause.
  if (mapId < 0) {
    tripLogger.Error("Unknown destination type: {Type}", LiveOpsEventQuest::DestinationType);
  }
  return mapId;
}

const Assignment* LiveOpsEventApi::FindTrip(Id questId, Id trainId) {
  const LiveOpsEventQuest* quest = quests.Find(questId);
  // The result points into the quest held here, so it must not be kept across a load or a claim,
  // which may replace or erase that quest.
  return quest ? quest->Assignment.Find(trainId) : nullptr;
}

}  // namespace Tavrin::Lumex

/*
 * Runs a player's live event from its creation to its removal. Loading returns the stored event,
 * or drops an ended one and creates the next with its quests from the schedule. Stages are
 * measured by how far a statistic has risen since the event was created, quests by the goods that
 * CreateAssignment sends out by train. ClaimQuest pays a filled quest and may put a new one on the
 * same pin. Both claims grant the reward first and change the stored event or quest only once that
 * has succeeded.
 */
#include "server/live_ops/live_ops_service.h"

#include <algorithm>
#include <limits>
#include <set>

#include "model/common/bounded.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

using namespace LiveOpsEventExtension;
using namespace LiveOpsQuestExtension;

// Does not save: the caller has to, as LoadLiveOpsEvent does once the event is removed as well.
void LiveOpsEventQuestRepository::RemoveByEventId(Id eventId) {
  for (const Pointer& quest : GetByEventId(eventId)) {
    Remove(quest->Id);
  }
}

// Picks the schedule that started most recently among those still running, or null if none is. One
// that began two days ago wins over one that began five days ago; on a tie the earlier in the list
// stays, because the comparison is strict.
const LiveOpsEventScheduleDefinition* GetScheduledEvent(const DefinitionSet& definitions, DateTime now) {
  const LiveOpsEventScheduleDefinition* chosen = nullptr;
  TimeSpan best = TimeSpan::FromTicks(std::numeric_limits<std::int64_t>::max());
  for (const auto& schedule : definitions.All<LiveOpsEventScheduleDefinition>()) {
    const DateTime latest = CalculateLatestValidStartDate(*schedule, now);
    if (latest > now) {
      continue;
    }
    // Only the announced and active states count, so a schedule in a later state is not chosen for
    // a new event. With one day announced and three active, a start exactly four days ago is
    // already out, as the end has to lie after now.
    TimeSpan window;
    for (const LiveOpsEventStateDefinition& state : schedule->LiveOpsEventStates) {
      if (state.Key == LiveOpsEventStatus::Announced || state.Key == LiveOpsEventStatus::Active) {
        window += state.Duration;
      }
    }
    if (!(latest + window > now)) {
      continue;
    }
    const TimeSpan elapsed = now - latest;
    if (elapsed < best) {
      best = elapsed;
      chosen = schedule.get();
    }
  }
  return chosen;
}

LiveOpsEventService::LiveOpsEventService(LiveOpsParts parts) : parts(parts) {
  Register(LiveOpsEventActions::Load, &LiveOpsEventService::LoadLiveOpsEvent);
  Register(LiveOpsEventActions::ClaimStage, &LiveOpsEventService::ClaimStage);
  Register(LiveOpsEventActions::CreateAssignment, &LiveOpsEventService::CreateAssignment);
  Register(LiveOpsEventActions::ClaimQuest, &LiveOpsEventService::ClaimQuest);
}

// Highest means the largest definition id. Each comparison falls back on the map at hand, so a
// player without maps gets an empty optional and not an id of zero.
std::optional<Id> LiveOpsEventService::HighestMap(Id userId) const {
  std::optional<Id> highest;
  for (const auto& map : parts.Maps.GetAll()) {
    if (map->UserId == userId) {
      highest = std::max(highest.value_or(map->Definition.DefinitionId), map->Definition.DefinitionId);
    }
  }
  return highest;
}

// Ties a quest to the player through the player's own event, since the request brings just an id.
// An unknown quest, a player without an event and a quest of another event all give null, so
// callers answer them alike.
std::shared_ptr<LiveOpsEventQuest> LiveOpsEventService::FindQuest(const Session& session, Id questId) const {
  auto quest = parts.Quests.Get(questId);
  const auto event = parts.Events.GetLiveOpsEventByUserId(session.UserId);
  if (!quest || !event || quest->EventId != event->Id) {
    return nullptr;
  }
  return quest;
}

LoadLiveOpsEventsResult LiveOpsEventService::LoadLiveOpsEvent(Session& session,
                                                              const LoadLiveOpsEventsRequest& /*request*/) {
  const DateTime now = parts.Clock.UtcNow();
  if (auto event = parts.Events.GetLiveOpsEventByUserId(session.UserId)) {
    // The value compared with now is a moment, not a length of time. Once it has passed, the event
    // and its quests are removed and control goes on to the schedule below, so the same load can
    // already return the next event.
    if (GetStateDuration(*event, parts.Definitions, LiveOpsEventStatus::Ended, now) <= now) {
      parts.Quests.RemoveByEventId(event->Id);
      parts.Events.Remove(event->Id);
      parts.Quests.Save();
      parts.Events.Save();
    } else {
      LoadLiveOpsEventsResult result;
      result.Event = *event;
      // Makes an empty list where there was none, so an event without quests still answers with a
      // list, unlike the empty result given when there is no event.
      result.EventQuests.emplace();
      for (const auto& quest : parts.Quests.GetByEventId(event->Id)) {
        result.EventQuests->push_back(*quest);
      }
      return result;
    }
  }
  const LiveOpsEventScheduleDefinition* schedule = GetScheduledEvent(parts.Definitions, now);
  if (schedule == nullptr) {
    return {};
  }
  const LiveOpsEventDefinition* definition = parts.Definitions.Find(schedule->LiveOpsEventDefinition);
  // Create dereferences the definition without a check of its own and relies on this one. Nothing
  // is stored for a player turned away here, so a later load tries again.
  if (definition == nullptr || !HasPinOptionFor(*definition, session.PlayerLevel)) {
    return {};
  }
  return Create(session, *schedule);
}

LoadLiveOpsEventsResult LiveOpsEventService::Create(const Session& session,
                                                    const LiveOpsEventScheduleDefinition& schedule) {
  const LiveOpsEventDefinition& definition = *parts.Definitions.Find(schedule.LiveOpsEventDefinition);
  LiveOpsEvent event;
  event.UserId = session.UserId;
  event.ScheduleDefinition = schedule.Id;
  // The level is fixed for the life of the event: a quest that ClaimQuest creates later is chosen
  // by this level, even if the player has risen since.
  event.PlayerLevel = session.PlayerLevel;
  // A player without any map yet still gets the event, without a map: refusing the whole load would leave the
  // main screen without its events until a map exists.
  if (const auto map = HighestMap(session.UserId)) {
    event.Map = Selection<MapDefinition>(*map);
  }
  // The starting point for stage progress: with 120 here and 150 at the claim, ClaimStage counts
  // 30, and what was gained before the event stays out.
  event.InitialStatisticValue =
      parts.Statistics.GetUserStatistic(session, definition.StatisticDefinition.DefinitionId).Value;
  // The event is added before its quests are made, because each quest carries the id of the stored
  // event.
  const auto stored = parts.Events.Add(std::make_shared<LiveOpsEvent>(std::move(event)));
  parts.Events.Save();
  LiveOpsEventCreateAnalyticsEvent created;
  created.EventId = stored->Id;
  created.EventDefinitionId = definition.Id;
  created.EventDefinitionName = definition.Name;
  parts.Deliveries.Parts().Analytics.Send(std::move(created));

  // Options that share a key count once. Both bounds are included, so an option for levels 5 to 10
  // takes a player at 5 and at 10.
  std::set<std::string> keys;
  for (const LiveOpsEventPinOptionDefinition& option : definition.PinOptions) {
    if (option.MinLevel <= session.PlayerLevel && session.PlayerLevel <= option.MaxLevel) {
      keys.insert(option.Key);
    }
  }
  LoadLiveOpsEventsResult result;
  result.Event = *stored;
  result.EventQuests.emplace();
  for (const LiveOpsEventPinQuestChance& pin : definition.PinQuestChances) {
    if (!keys.contains(pin.PinKey)) {
      continue;
    }
    // A pin for which no quest could be made is left out, and the event is still returned with the
    // others.
    if (const auto quest = CreateQuest(pin, session.PlayerLevel, stored->Id)) {
      result.EventQuests->push_back(*quest);
    }
  }
  return result;
}

// Makes and stores one quest in three draws: the quest by its weight, a resource row among those
// open at the level, and a target in steps of five. Null means that nothing was stored.
std::shared_ptr<LiveOpsEventQuest> LiveOpsEventService::CreateQuest(const LiveOpsEventPinQuestChance& pin,
                                                                    std::int32_t playerLevel, Id eventId) {
  // The chances are weights and need not add up to one. With weights 2 and 6 the total is 8; a
  // roll of 3 is not below 2, so it drops to 1, which is below 6 and picks the second.
  float total = 0;
  for (const QuestChance& chance : pin.QuestChances) {
    total += chance.Chance;
  }
  auto roll = static_cast<float>(parts.Random.NextDouble() * static_cast<double>(total));
  const QuestChance* picked = nullptr;
  for (const QuestChance& chance : pin.QuestChances) {
    if (roll < chance.Chance) {
      picked = &chance;
      break;
    }
    roll -= chance.Chance;
  }
  // An empty list, or one whose weights are all zero, ends here, as a roll of zero is not below a
  // chance of zero.
  if (picked == nullptr) {
    generatorLogger.Error("Create: Failed to select a quest chance.");
    return nullptr;
  }
  const LiveOpsEventQuestDefinition* definition = parts.Definitions.Find(picked->QuestDefinition);
  std::vector<const LiveOpsEventQuestResourceDefinition*> rows;
  if (definition != nullptr) {
    for (const LiveOpsEventQuestResourceDefinition& row : definition->ResourceDefinitions) {
      if (row.LevelRequirement <= playerLevel) {
        rows.push_back(&row);
      }
    }
  }
  // A missing definition leaves no rows either, so past this check the definition is known to be
  // there and its name can be read for the analytics.
  if (rows.empty()) {
    generatorLogger.Error("Create: No valid resource definitions found for the player's level.");
    return nullptr;
  }
  const LiveOpsEventQuestResourceDefinition& row =
      *rows.at(static_cast<std::size_t>(parts.Random.Next(static_cast<std::int32_t>(rows.size()))));
  // A maximum below the minimum leaves the minimum.
  const std::int64_t steps =
      std::max<std::int64_t>((static_cast<std::int64_t>(row.TargetMax) - row.TargetMin) / 5 + 1, 1);
  // For a range of 10 to 27 there are 17 / 5 + 1 = 4 steps, so the target is 10, 15, 20 or 25; the
  // maximum comes up only if it lies a multiple of five above the minimum. The difference is taken
  // in 64 bits so that far-apart bounds do not overflow.
  const std::int32_t step = parts.Random.Next(ClampToInt32(steps));
  LiveOpsEventQuest quest;
  quest.EventId = eventId;
  quest.PinKey = pin.PinKey;
  quest.ResourceDefinitionId = row.Id;
  quest.Definition = picked->QuestDefinition;
  quest.GeneratedTarget = BoundedAdd(row.TargetMin, static_cast<std::int64_t>(step) * 5);
  auto stored = parts.Quests.Add(std::make_shared<LiveOpsEventQuest>(std::move(quest)));
  parts.Quests.Save();
  LiveOpsQuestCreateAnalyticsEvent created;
  created.QuestId = stored->Id;
  created.PinKey = stored->PinKey;
  created.QuestDefinitionName = definition->Name;
  created.ResourceDefinitionId = stored->ResourceDefinitionId;
  created.GeneratedTarget = stored->GeneratedTarget;
  parts.Deliveries.Parts().Analytics.Send(std::move(created));
  return stored;
}

// Every refusal is logged and returned before the stage is recorded, so a claim whose reward could
// not be granted can be made again.
ClaimLiveOpsEventStageResult LiveOpsEventService::ClaimStage(Context& context,
                                                             const ClaimLiveOpsEventStageRequest& request) {
  using Answer = ClaimLiveOpsEventStageResult;
  const Session& session = context.Session;
  const auto refuse = [&](std::string error) {
    logger.Error("ClaimStage: {Error}", error);
    return Answer(std::move(error));
  };
  const auto event = parts.Events.GetLiveOpsEventByUserId(session.UserId);
  if (!event) {
    return refuse(LiveOpsTexts::EventNotFound(session.UserId));
  }
  const std::int32_t index = request.EventStageIndex;
  if (IsStageClaimed(*event, index)) {
    return refuse(LiveOpsTexts::StageAlreadyClaimed(event->Id, index));
  }
  const LiveOpsEventDefinition* definition = DefinitionOf(*event, parts.Definitions);
  // The index comes from the request, so it is checked against the definition before it is used to
  // pick from the sorted stages.
  if (definition == nullptr || !HasStage(*definition, index)) {
    return refuse(LiveOpsTexts::StageDoesNotExist(event->Id, index));
  }
  const std::int64_t progress =
      parts.Statistics.GetUserStatistic(session, definition->StatisticDefinition.DefinitionId).Value -
      event->InitialStatisticValue;
  if (!IsClaimable(*definition, index, progress)) {
    return refuse(LiveOpsTexts::StageNotClaimable(event->Id, index));
  }
  const LiveOpsStageData stages = GetCurrentStageInProgress(*definition, progress);
  const LiveOpsScaledStageRewardData reward = GetScaledStageRewardData(
      *event, stages.SortedStages.at(static_cast<std::size_t>(index)).LiveOpsEventStageRewardDefinition,
      parts.Definitions);
  // A selection reward is looked up and may not be found; otherwise the pointer leads into the
  // local reward, which must therefore stay alive until the roll.
  const RewardTableDefinition* table =
      reward.IsSelectionReward ? parts.Definitions.Find(reward.SelectionRewardDefinition) : &reward.RewardDefinition;
  if (table == nullptr) {
    return refuse(LiveOpsTexts::StageDoesNotExist(event->Id, index));
  }
  RewardTable rolled = parts.Roller.Roll(session, *table);
  if (request.IsVideo) {
    // Each row is added to itself, so a stage claimed with its video pays double: 40 becomes 80.
    // This has to come before the grant, which pays the rows as they stand.
    for (RewardRow& row : rolled.Rewards) {
      row.Amount = BoundedAdd(row.Amount, row.Amount);
    }
  }
  auto granted = parts.Rewards.Distribute(context, rolled, nullptr);
  if (granted.HasError()) {
    return refuse(granted.Error());
  }
  event->Stages.push_back({.Stage = index, .Claimed = true});
  parts.Events.Save();
  if (request.IsVideo) {
    parts.Statistics.UpdateStatistic(context, AdWatchStatisticId, 1);
  }
  LiveOpsEventClaimStageAnalyticsEvent claimed;
  claimed.EventId = event->Id;
  claimed.DefinitionId = definition->Id;
  claimed.DefinitionName = definition->Name;
  claimed.StageIndex = index;
  // The claim's own flag goes out, so that the analytics tell a stage taken with its video from a plain one.
  claimed.IsVideo = request.IsVideo;
  parts.Deliveries.Parts().Analytics.Send(std::move(claimed));
  Answer answer;
  answer.Reward = std::move(granted.Data());
  return answer;
}

// Sends a train with goods towards a quest. The goods are taken only after the trip has been
// created, so a refusal leaves the balance and the warehouse as this method found them.
LiveOpsEventQuestCreateAssignmentResult LiveOpsEventService::CreateAssignment(
    Context& context, const LiveOpsEventQuestCreateAssignmentRequest& request) {
  using Answer = LiveOpsEventQuestCreateAssignmentResult;
  const auto refuse = [&](std::string error) {
    logger.Error("CreateAssignment: {Error}", error);
    return Answer(std::move(error));
  };
  const DateTime now = parts.Clock.UtcNow();
  const auto quest = FindQuest(context.Session, request.QuestId);
  const LiveOpsEventQuestResourceDefinition* row =
      quest ? GetQuestResourceDefinition(*quest, parts.Definitions) : nullptr;
  if (!quest || row == nullptr) {
    return refuse(LiveOpsTexts::QuestNotFound(request.QuestId));
  }
  // Goods on their way count like those delivered, so a quest can be full while its last train is
  // still travelling, and no further train is sent for the same need.
  const auto progress = [&] {
    return static_cast<std::int64_t>(GetCurrentTaskProgress(*quest, now)) + GetCurrentTaskIncoming(*quest, now);
  };
  if (progress() >= quest->GeneratedTarget) {
    return Answer(std::string(LiveOpsTexts::QuestCompletedAfterRoute));
  }
  auto prepared = parts.Deliveries.Prepare(context.Session, request.TrainId, row->RequiredCurrency.DefinitionId);
  if (prepared.HasError()) {
    // A train that is already assigned is answered without a log entry, as is a completed quest
    // above; other failures go through refuse and are logged.
    return prepared.Error() == TrainAlreadyAssigned(request.TrainId) ? Answer(prepared.Error())
                                                                     : refuse(prepared.Error());
  }
  DeliverySend& send = prepared.Data();
  // The load is the smallest of three limits: with 80 still needed, room for 50 on the train and
  // 30 in the balance, 30 units go out.
  std::int64_t amount = std::min<std::int64_t>(quest->GeneratedTarget - progress(), send.StarLevel->Cargo);
  amount = std::min<std::int64_t>(amount, send.Balance->Amount);
  const auto units = ClampToInt32(amount);
  const DeliveryTrainParts& shared = parts.Deliveries.Parts();
  const TripPace pace{.TimeMultiplier = send.StarLevel->GetTimeMultiplier(),
                      .SpeedMultiplier = shared.Settings.GetTrainSpeedMultiplier(context.Session)};
  UpdateProgress(*quest, now);
  // The namespace has to be named here, as the plain name would find this method instead of the
  // function that creates the trip.
  const CreateAssignmentResult created =
      Lumex::CreateAssignment(TripsOf(*quest), *send.Train, GetDestinationTimer(*quest, parts.Definitions), pace,
                              GetTaskRewardTable(*quest, parts.Definitions, units), false, now);
  if (created.HasError()) {
    return refuse(created.Error);
  }
  // The units leave the balance and free the same room in the warehouse, so both have to change by
  // one number.
  SubtractAmount(*send.Balance, units);
  ReleaseCapacity(*send.Warehouse, units);
  parts.Quests.Save();
  shared.Currencies.Save();
  shared.Trains.Save();
  shared.Warehouses.Save();
  // The dispatcher is taken once the trip exists and the goods are saved, when nothing below can
  // refuse the assignment any more.
  const DispatcherAssignmentRequest dispatcher = parts.Deliveries.TakeDispatcher(context, send);
  LiveOpsQuestSendTrainAnalyticsEvent sent;
  sent.QuestId = quest->Id;
  sent.PinKey = quest->PinKey;
  sent.ResourcesSent = units;
  sent.TrainDefinitionId = send.TrainDefinition->Id;
  sent.ResourceDefinitionId = row->RequiredCurrency.DefinitionId;
  shared.Analytics.Send(std::move(sent));
  Answer answer;
  answer.Assignment = *created.Assignment;
  // A positive count, although the balance went down by it.
  answer.CurrencyChange = units;
  answer.DispatcherAssignmentRequest = dispatcher;
  return answer;
}

LiveOpsEventQuestClaimQuestResult LiveOpsEventService::ClaimQuest(Context& context,
                                                                  const LiveOpsEventQuestClaimRequest& request) {
  using Answer = LiveOpsEventQuestClaimQuestResult;
  const DateTime now = parts.Clock.UtcNow();
  const auto quest = FindQuest(context.Session, request.QuestId);
  if (!quest || GetQuestResourceDefinition(*quest, parts.Definitions) == nullptr) {
    std::string error = LiveOpsTexts::QuestNotFound(request.QuestId);
    logger.Error("ClaimQuest: {Error}", error);
    return Answer(std::move(error));
  }
  // The same sum as in CreateAssignment: goods still travelling count, so a quest can be claimed
  // before its last train arrives.
  const std::int64_t objective =
      static_cast<std::int64_t>(GetCurrentTaskProgress(*quest, now)) + GetCurrentTaskIncoming(*quest, now);
  if (objective < quest->GeneratedTarget) {
    return Answer(LiveOpsTexts::QuestNotCompleted(request.QuestId));
  }
  auto granted = parts.Rewards.Distribute(context, GetRewardTable(*quest, parts.Definitions), nullptr);
  if (granted.HasError()) {
    logger.Error("ClaimQuest: {Error}", granted.Error());
    return Answer(granted.Error());
  }
  LiveOpsQuestClaimAnalyticsEvent claimed;
  claimed.QuestId = quest->Id;
  claimed.PinKey = quest->PinKey;
  claimed.Objective = ClampToInt32(objective);
  parts.Deliveries.Parts().Analytics.Send(std::move(claimed));

  Answer answer;
  const auto event = parts.Events.GetLiveOpsEventByUserId(context.Session.UserId);
  const LiveOpsEventDefinition* definition = event ? DefinitionOf(*event, parts.Definitions) : nullptr;
  // Only an active event gets a new quest in place of the claimed one; in any other state, or
  // without an event, the player just receives the reward.
  if (definition != nullptr &&
      GetLiveOpsEventStateData(*event, parts.Definitions, now).Status == LiveOpsEventStatus::Active) {
    const std::int64_t current =
        parts.Statistics.GetUserStatistic(context.Session, definition->StatisticDefinition.DefinitionId).Value;
    // The event is finished when the statistic has risen by the total target. With a start of 100
    // and a total of 50, a current value of 150 leaves 0 and ends the quests, while 149 leaves 1
    // and the pin gets another.
    const bool finished = event->InitialStatisticValue + TotalTarget(*definition) - current < 1;
    const auto pin = std::find_if(definition->PinQuestChances.begin(), definition->PinQuestChances.end(),
                                  [&](const auto& each) { return each.PinKey == quest->PinKey; });
    if (!finished && pin != definition->PinQuestChances.end()) {
      // If no quest can be made the claim still succeeds, and the answer simply carries no new
      // one.
      if (const auto next = CreateQuest(*pin, event->PlayerLevel, event->Id)) {
        answer.RegeneratedQuest = *next;
      }
    }
  }
  // The claimed quest goes only after its pin key has served to find the next one. CreateQuest
  // saved the table before this removal, so the removal needs a save of its own.
  parts.Quests.Remove(quest->Id);
  parts.Quests.Save();
  answer.Reward = std::move(granted.Data());
  return answer;
}

}  // namespace Tavrin::Lumex

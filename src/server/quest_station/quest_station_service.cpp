/*
 * Runs the quest station actions for the player's active continent. LocateCurrentTask builds on
 * Locate and adds the task in hand; sending and claiming need that task, while speeding up needs
 * just the station. Trips go through the shared DeliveryTrains, which gets callbacks for what
 * differs here: the trip's delivery or speedup and the saving of the station table. A claim works
 * on a copy of the station and writes it back after the reward is granted.
 */
#include "server/quest_station/quest_station_service.h"

#include "model/mine/mine.h"
#include "model/quest_station/quest_station_analytics.h"
#include "server/assignment/early_finish.h"
#include "server/assignment/trip_train.h"

namespace Tavrin::Lumex {

QuestStationService::QuestStationService(QuestStationServiceParts parts) : parts(parts) {
  Register(QuestStationActions::LoadQuestStations, &QuestStationService::LoadQuestStations);
  Register(QuestStationActions::CreateAssignment, &QuestStationService::CreateAssignment);
  Register(QuestStationActions::ClaimQuest, &QuestStationService::ClaimQuest);
  Register(QuestStationActions::Speedup, &QuestStationService::Speedup);
}

// Only a station on the active continent is found, and the two texts tell a missing station from
// one whose definition is gone. Task stays null here.
DataResult<QuestStationService::Located> QuestStationService::Locate(const Session& session, Id stationId) const {
  return WithDefinition<Located>(
      FindOnContinent(parts.Stations, stationId, session.ActiveContinentId), stationId,
      parts.Trains.Parts().Definitions, &QuestStation::DefinitionId,
      {.NotFound = QuestStationTexts::NotFound, .NoDefinition = QuestStationTexts::DefinitionNotFound});
}

DataResult<QuestStationService::Located> QuestStationService::LocateCurrentTask(const Session& session,
                                                                                Id stationId) const {
  auto found = Locate(session, stationId);
  if (found.HasError()) {
    return found;
  }
  Located& located = found.Data();
  // Fills in the field that Locate leaves null; callers that get a success may dereference Task
  // without a test.
  located.Task = CurrentTaskOf(*located.Station, *located.Definition);
  if (located.Task == nullptr) {
    return DataResult<Located>::Failure(std::string(QuestStationTexts::AllTasksDone));
  }
  return found;
}

LoadQuestStationsResult QuestStationService::LoadQuestStations(Session& session,
                                                               const LoadQuestStationsRequest& /*request*/) {
  LoadQuestStationsResult result;
  result.QuestStations = parts.Stations.GetByContinentId(session.ActiveContinentId);
  return result;
}

QuestStationCreateAssignmentResult QuestStationService::CreateAssignment(
    Context& context, const QuestStationCreateAssignmentRequest& request) {
  CreateQuestStationAssignmentAnalyticsEvent sent;
  sent.QuestStationId = request.QuestStationId;
  const auto deliveryOf = [&request](const Located& located) {
    const auto& [station, definition, task] = located;
    // Only units still incoming count for the task's cover, before any arrival is booked.
    return DeliveryOfTask(request.TrainId, TripsOf(*station), *station->CurrentQuestTask, *task,
                          {.Completed = QuestStationTexts::CompletedAfterTrainRoute,
                           .Name = definition->Name,
                           .CauseSource = "QuestStation_" + definition->Name,
                           .BattlePassPoints = QuestStationBattlePassPoints});
  };
  // A failed lookup is passed on as it is, so deliveryOf, which dereferences the task, depends on
  // being called for a found station alone.
  return parts.Trains.CreateTaskAssignment<QuestStationCreateAssignmentResult, Located>(
      context, LocateCurrentTask(context.Session, request.QuestStationId), deliveryOf, logger, std::move(sent),
      [this] { parts.Stations.Save(); });
}

QuestStationClaimQuestResult QuestStationService::ClaimQuest(Context& context,
                                                             const QuestStationClaimQuestRequest& request) {
  using Answer = QuestStationClaimQuestResult;
  constexpr std::string_view Action = "ClaimQuest";
  const auto located = LocateCurrentTask(context.Session, request.QuestStationId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [station, definition, task] = located.Data();
  // Progress is worked out and the next task set on a copy, so both refusals below leave the
  // stored station unchanged.
  QuestStation settled = *station;
  if (GetCurrentTaskProgress(settled, parts.Trains.Parts().Clock.UtcNow()) < task->Amount) {
    return Refuse<Answer>(logger, Action, QuestStationTexts::NotCompletedYet(station->Id));
  }
  // The reward is granted before the station moves on, so that a warehouse without room keeps the task claimable.
  const RewardTable rolled = parts.Roller.Roll(context.Session, task->Reward);
  auto granted = parts.Rewards.Distribute(context, rolled, nullptr);
  if (granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error());
  }

  Answer result;
  const std::int32_t claimed = settled.CurrentQuestTask->DefinitionIndex;
  // With three tasks, claiming index 1 gives 2, which is below 3, so task 2 follows. Claiming
  // index 2 gives 3, so the station either starts task 2 again when RepeatLast is set or is marked
  // completed with no task.
  if (claimed + 1 < static_cast<std::int32_t>(definition->TaskDefinitions.size())) {
    settled.CurrentQuestTask = CurrentQuestTask{.DefinitionIndex = claimed + 1};
    result.NewQuestIndex = claimed + 1;
  } else if (definition->RepeatLast) {
    // A new CurrentQuestTask replaces the old one, so that the repeated task starts without the
    // progress of the claimed round.
    settled.CurrentQuestTask = CurrentQuestTask{.DefinitionIndex = claimed};
    result.NewQuestIndex = claimed;
  } else {
    settled.CurrentQuestTask.reset();
    settled.IsCompleted = true;
    result.NewQuestIndex = QuestStationConstants::AllQuestsCompleted;
  }
  // Trips of the claimed task go with it; kept, they would still be listed when the next task
  // begins.
  settled.Assignment.clear();
  *station = std::move(settled);
  parts.Stations.Save();
  // Read after the grant, so the answer shows the level as it stands once the reward is paid.
  // Without a level record the field keeps its default.
  if (const auto level = parts.Levels.GetPlayerLevelByUserId(context.Session.UserId)) {
    result.PlayerLevel = *level;
  }
  ClaimQuestStationAssignmentAnalyticsEvent event;
  event.QuestStationId = station->Id;
  event.QuestStationDefinitionId = definition->Id;
  parts.Trains.Parts().Analytics.Send(std::move(event));
  result.Reward = std::move(granted.Data());
  return result;
}

QuestStationSpeedupAssignmentResult QuestStationService::Speedup(Context& context,
                                                                 const QuestStationSpeedupAssignmentRequest& request) {
  // A video takes the task's own time off the trip; the time of the task the train was sent for is not kept, so the
  // current one stands for it.
  const auto speedupOf = [&request](const Train& train, const Located& located) {
    const auto& [station, definition, currentTask] = located;
    TripSpeedup speedup{.Trips = TripsOf(*station),
                        .By = request.SeenVideo ? PaidBy::Video : PaidBy::Currency,
                        .AdWatchStatistic = definition->AdWatchStatistic.DefinitionId};
    if (request.SeenVideo) {
      // Locate leaves currentTask null, so the task is looked up here. It can be missing, since a
      // station with its tasks done is still accepted; the trip is then not shortened.
      const QuestStationTaskDefinition* task = CurrentTaskOf(*station, *definition);
      const double seconds = task != nullptr ? task->RvSpeedUpTime : 0.0;
      // A stop time of 12:10:00 and a RvSpeedUpTime of 120 give 12:08:00. Stop is set for videos
      // only; a currency payment leaves it at its default.
      speedup.Stop = train.AssigneeData->TimerData.StopJourneyTime - TimeSpan::FromSeconds(seconds);
    }
    return speedup;
  };
  return parts.Trains.SpeedUpTrip<QuestStationSpeedupAssignmentResult>(
      context,
      {.TrainId = request.TrainId,
       .Kind = QuestStation::DestinationType,
       .Ended = [](std::string_view) { return std::string(QuestStationTexts::TrainAlreadyCompleted); },
       .OtherKind = QuestStationTexts::NotAQuestStationTrip},
      [&](Id stationId) { return Locate(context.Session, stationId); }, speedupOf, logger,
      [this] { parts.Stations.Save(); });
}

}  // namespace Tavrin::Lumex

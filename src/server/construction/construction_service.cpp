/*
 * Runs a construction site from its deliveries to the destination that replaces it. The site
 * record holds the current stage and the trips towards it. CreateAssignment and Speedup leave the
 * train work to DeliveryTrains and pass it callbacks that describe the site and save the table,
 * while CompleteConstruction and the bonus claim do their own checks and payment. Apart from
 * loading, the actions find their site through Locate or LocateCurrentStage, which look only on
 * the session's active continent.
 */
#include "server/construction/construction_service.h"

#include "model/construction/construction_analytics.h"
#include "model/factory/factory.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"
#include "server/assignment/early_finish.h"
#include "server/assignment/trip_train.h"

namespace Tavrin::Lumex {

ConstructionService::ConstructionService(ConstructionServiceParts parts) : parts(parts) {
  Register(ConstructionActions::LoadConstructions, &ConstructionService::LoadConstructions);
  Register(ConstructionActions::CreateAssignment, &ConstructionService::CreateAssignment);
  Register(ConstructionActions::CompleteConstruction, &ConstructionService::CompleteConstruction);
  Register(ConstructionActions::Speedup, &ConstructionService::Speedup);
  Register(ConstructionActions::ClaimBonusRewardForConstruction, &ConstructionService::ClaimBonusRewardForConstruction);
}

DataResult<ConstructionService::Located> ConstructionService::Locate(const Session& session, Id constructionId,
                                                                     SiteState state) const {
  auto site = FindOnContinent(parts.Constructions, constructionId, session.ActiveContinentId);
  // A missing site passes this test on purpose: WithDefinition below turns it into the NotFound
  // answer.
  if (site && state == SiteState::Open && site->IsCompleted) {
    return DataResult<Located>::Failure(ConstructionTexts::AlreadyCompleted(site->Id));
  }
  // The requested id is passed beside the site because the site may be null, and then only the id
  // can name it in the refusal.
  return WithDefinition<Located>(
      std::move(site), constructionId, parts.Trains.Parts().Definitions, &Construction::DefinitionId,
      {.NotFound = ConstructionTexts::NotFound, .NoDefinition = ConstructionTexts::DefinitionNotFound});
}

DataResult<ConstructionService::Located> ConstructionService::LocateCurrentStage(const Session& session,
                                                                                 Id constructionId) const {
  auto found = Locate(session, constructionId, SiteState::Open);
  if (found.HasError()) {
    return found;
  }
  // This refers into the result itself, so the stage index and stage set here are already part of
  // what is returned.
  Located& located = found.Data();
  located.StageIndex = located.Site->CurrentConstructionTask.DefinitionIndex;
  located.Stage = located.Definition->Task(located.StageIndex);
  // The index comes from the stored site and may name no stage of the definition. Refusing here
  // lets callers dereference Stage without a test of their own.
  if (located.Stage == nullptr) {
    return DataResult<Located>::Failure(ConstructionTexts::NoSuchStage(located.Site->Id, located.StageIndex));
  }
  return found;
}

ConstructionsLoadResult ConstructionService::LoadConstructions(Session& session,
                                                               const LoadConstructionsRequest& /*request*/) {
  ConstructionsLoadResult result;
  // No filter is applied here for completed sites.
  result.Constructions = parts.Constructions.GetByContinentId(session.ActiveContinentId);
  return result;
}

ConstructionCreateAssignmentResult ConstructionService::CreateAssignment(
    Context& context, const ConstructionCreateAssignmentRequest& request) {
  CreateConstructionAssignmentAnalyticsEvent sent;
  sent.ConstructionId = request.ConstructionId;
  sent.PlayerLevel = context.Session.PlayerLevel;
  // The callback holds the request by reference, so it must not be kept beyond this call.
  const auto deliveryOf = [&request](const Located& located) {
    // The names bind by position and follow the field order of Located: Site, Definition,
    // StageIndex, Stage.
    const auto& [site, definition, index, stage] = located;
    // For a definition named Bridge the cause source is Construction_Bridge. Battle pass points
    // equal the fill, so a fill of 40 gives 40 points.
    return DeliveryOfTask(request.TrainId, TripsOf(*site), site->CurrentConstructionTask, *stage,
                          {.Completed = ConstructionTexts::CompletedAfterTrainRoute,
                           .Name = definition->Name,
                           .CauseSource = "Construction_" + definition->Name,
                           .BattlePassPoints = [](std::int32_t fill) { return fill; }});
  };
  // The located result is passed on unopened, with its error if it has one, so a refused site is
  // dealt with in there as well. The save is a callback because the construction table belongs to
  // this service's parts.
  return parts.Trains.CreateTaskAssignment<ConstructionCreateAssignmentResult, Located>(
      context, LocateCurrentStage(context.Session, request.ConstructionId), deliveryOf, logger, std::move(sent),
      [this] { parts.Constructions.Save(); });
}

ConstructionSpeedupAssignmentResult ConstructionService::Speedup(Context& context,
                                                                 const ConstructionSpeedupAssignmentRequest& request) {
  // The cargo is booked by the next read of the progress. A train whose stage was completed while it travelled has
  // no entry at the site any more; only its own trip ends.
  const auto speedupOf = [&request](const Train& /*train*/, const Located& located) {
    const auto& [site, definition, index, stage] = located;
    return TripSpeedup{.Trips = TripsOf(*site),
                       .By = request.SeenVideo ? PaidBy::Video : PaidBy::Currency,
                       .AdWatchStatistic = definition->AdWatchStatistic.DefinitionId,
                       .Cause = MakeCause("TrainSpeedups", definition->Name)};
  };
  // The site is located in any state, since a train may still be travelling to a site that was
  // completed meanwhile; SiteState::Open would refuse it as already completed.
  return parts.Trains.SpeedUpTrip<ConstructionSpeedupAssignmentResult>(
      context,
      {.TrainId = request.TrainId,
       .Kind = Construction::DestinationType,
       .Ended = ConstructionTexts::TrainAlreadyCompleted,
       .EndedLog = RefusalLog::Logged,
       .OtherKind = ConstructionTexts::NotAConstructionTrip},
      [&](Id siteId) { return Locate(context.Session, siteId, SiteState::Any); }, speedupOf, logger,
      [this] { parts.Constructions.Save(); });
}

void ConstructionService::CreateOutcome(const Construction& site, const ConstructionCompletedDefinition& completed,
                                        ConstructionCompleteResult& result) {
  const std::string& type = completed.Type;
  // This list and the branches below must be kept in step. The last branch has no test of its own
  // and relies on this check to leave only the quest station; a type added here without its own
  // branch would be created as one.
  const bool known = type == Mine::DestinationType || type == Refinery::DestinationType ||
                     type == ResourceGenerator::DestinationType || type == QuestStation::DestinationType ||
                     type == Factory::DestinationType;
  // A type outside the list leaves the result untouched, and nothing is created.
  if (!known) {
    return;
  }
  result.CreatedType = type;
  // The new destination stands at the site's own spawn point.
  SpawnDefinition spawn;
  // The authored spawn point gives only the two names. If it is no longer defined they stay at
  // their defaults, while the id, type and selection below are set from the site and the completed
  // definition.
  if (const SpawnDefinition* authored =
          parts.Trains.Parts().Definitions.Find(site.SpawnInfo.SpawnDefinitionSelection)) {
    spawn.Name = authored->Name;
    spawn.MiniZoneName = authored->MiniZoneName;
  }
  spawn.Id = site.SpawnInfo.SpawnDefinitionSelection.DefinitionId;
  spawn.Type = type;
  spawn.Selection = completed.DefinitionId;
  ConstructionOutcomes& outcomes = parts.Outcomes;
  if (type == Mine::DestinationType) {
    // The mines creator takes a list and returns a list, so the single spawn is wrapped and the
    // first mine taken. An empty list gives null.
    const auto mines = outcomes.Mines.Create({&spawn}, site.MapId, site.ContinentId);
    result.CreatedMineDestination = mines.empty() ? nullptr : mines.front();
  } else if (type == Refinery::DestinationType) {
    result.CreatedRefineryDestination = outcomes.Refineries.Create(spawn, site.MapId, site.ContinentId);
  } else if (type == ResourceGenerator::DestinationType) {
    result.CreatedResourceGenerator = outcomes.ResourceGenerators.Create(spawn, site.MapId);
  } else if (type == Factory::DestinationType) {
    result.CreatedFactory = outcomes.Factories.Create(spawn, site.ContinentId);
  } else {
    result.CreatedQuestStation = outcomes.QuestStations.Create(spawn, site.MapId, site.ContinentId);
  }
}

// Completes the current stage. The order matters: progress and room for the reward are tested
// first, then a mini-zone is opened, then the reward is granted, and only after that is the stored
// site overwritten.
ConstructionCompleteResult ConstructionService::CompleteConstruction(Context& context,
                                                                     const ConstructionCompleteRequest& request) {
  using Answer = ConstructionCompleteResult;
  constexpr std::string_view Action = "CompleteConstruction";
  const DeliveryTrainParts& trains = parts.Trains.Parts();
  const auto located = LocateCurrentStage(context.Session, request.ConstructionId);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const auto& [site, definition, index, stage] = located.Data();
  // The work is done on a copy, so the refusals below return with the stored site not yet
  // overwritten.
  Construction settled = *site;
  // The stage needs its full amount: with an Amount of 500, a progress of 499 is refused and 500
  // passes.
  if (GetCurrentTaskProgress(settled, trains.Clock.UtcNow()) < stage->Amount) {
    return Refuse<Answer>(logger, Action, ConstructionTexts::NotCompletedYet(site->Id));
  }
  // The index counts from zero. With three stages, index 2 gives 3 >= 3 and is the last, while
  // index 1 gives 2 and is not.
  const bool last = index + 1 >= static_cast<std::int32_t>(definition->TaskDefinitions.size());
  const ConstructionCompletedDefinition& completed = definition->CompletedDefinition;
  // The reward is rolled once, and the same roll is tested for room and later granted. A second
  // roll could give something other than what was tested. A stage without a reward leaves this
  // empty.
  std::optional<RewardTable> rolled;
  if (stage->Reward) {
    rolled = parts.Roller.Roll(context.Session, *stage->Reward);
    if (Result room = parts.Trains.CanTake(context.Session, *rolled); room.HasError()) {
      return Refuse<Answer>(logger, Action, room.Error);
    }
  }
  // The mini-zone opens first: its refusal leaves the site, its reward and the zone as they were.
  if (last && completed.Type == ConstructionConstants::ZoneConstruction) {
    if (Result unlocked =
            parts.Outcomes.Zones.UnlockMiniZone(context.Session, completed.ZoneName, completed.MiniZoneName);
        unlocked.HasError()) {
      // The unlocker's own reason goes to the log, while the answer carries the text that names
      // the site and the mini-zone.
      logger.Error("{Action}: {Error}", Action, unlocked.Error);
      return Refuse<Answer>(
          logger, Action, ConstructionTexts::CantUnlockMiniZone(site->Id, completed.ZoneName, completed.MiniZoneName));
    }
  }
  Answer result;
  if (rolled) {
    // The index is still that of the stage being completed, so stage 1 of a definition named
    // Bridge gives the subcategory Bridge_1.
    const TransactionCauseAnalyticData cause = MakeCause("Construction", fmt::format("{}_{}", definition->Name, index));
    auto granted = parts.Rewards.Distribute(context, *rolled, &cause);
    if (granted.HasError()) {
      return Refuse<Answer>(logger, Action, granted.Error());
    }
    result.Reward = std::move(granted.Data());
  }

  // A fresh task replaces the old one, so no progress of the finished stage is carried over. With
  // three stages, index 0 leads to 1, and index 2 to the AllConstructionsCompleted marker.
  settled.CurrentConstructionTask =
      CurrentConstructionTask{.DefinitionIndex = last ? ConstructionConstants::AllConstructionsCompleted : index + 1};
  // Trips to the finished stage are dropped, including those of trains still on the way. Speedup
  // allows for such a train having no entry here.
  settled.Assignment.clear();
  settled.IsCompleted = last;
  *site = std::move(settled);
  parts.Constructions.Save();
  // The index is read from the site because the settled copy has been moved from.
  result.NewConstructionStageIndex = site->CurrentConstructionTask.DefinitionIndex;
  if (last) {
    // The mini-zone was already opened before the payment, so only its type is left to report.
    // Other types are created now, after the site has been saved as completed.
    if (completed.Type == ConstructionConstants::ZoneConstruction) {
      result.CreatedType = completed.Type;
    } else {
      CreateOutcome(*site, completed, result);
    }
    if (!definition->OnCompletedStatistic.IsEmpty()) {
      trains.Statistics.UpdateStatistic(context, definition->OnCompletedStatistic.DefinitionId, 1);
    }
  }
  // The level is read after the reward was distributed, so the answer shows it as it stands then.
  if (const auto level = parts.Levels.GetPlayerLevelByUserId(context.Session.UserId)) {
    result.PlayerLevel = *level;
  }
  return result;
}

ConstructionBonusRewardResult ConstructionService::ClaimBonusRewardForConstruction(
    Context& context, const ConstructionBonusRewardRequest& request) {
  using Answer = ConstructionBonusRewardResult;
  constexpr std::string_view Action = "ClaimBonusRewardForConstruction";
  const DeliveryTrainParts& trains = parts.Trains.Parts();
  // A completed site must be found too, because the bonus of the last stage can only be claimed
  // once the site is complete.
  const auto located = Locate(context.Session, request.ConstructionId, SiteState::Any);
  if (located.HasError()) {
    return Refuse<Answer>(logger, Action, located.Error());
  }
  const std::shared_ptr<Construction>& site = located.Data().Site;
  const ConstructionDefinition* definition = located.Data().Definition;
  const ConstructionTaskDefinition* stage = definition->Task(request.TaskDefinitionIndex);
  if (stage == nullptr) {
    return Refuse<Answer>(logger, Action, ConstructionTexts::NoSuchStage(site->Id, request.TaskDefinitionIndex));
  }
  // Only a stage already completed pays its bonus.
  if (!site->IsCompleted && request.TaskDefinitionIndex >= site->CurrentConstructionTask.DefinitionIndex) {
    // With stage 2 in hand, the bonuses of stages 0 and 1 pass and that of stage 2 is refused. A
    // completed site skips the comparison, since its index then holds the completion marker and
    // not a stage.
    return Refuse<Answer>(logger, Action, ConstructionTexts::StageNotCompleted(site->Id, request.TaskDefinitionIndex));
  }
  Answer result;
  // A stage without a video bonus is answered as a success with no reward, and no ad is counted.
  if (!stage->VideoAdReward) {
    return result;
  }
  const RewardTable rolled = parts.Roller.Roll(context.Session, *stage->VideoAdReward);
  const TransactionCauseAnalyticData cause =
      MakeCause("Construction_Bonus", fmt::format("{}_{}", definition->Name, request.TaskDefinitionIndex));
  auto granted = parts.Rewards.Distribute(context, rolled, &cause);
  if (granted.HasError()) {
    return Refuse<Answer>(logger, Action, granted.Error());
  }
  // The watched ad is counted only once the reward has been granted.
  trains.Statistics.UpdateStatistic(context, definition->AdWatchStatistic.DefinitionId, 1);
  result.Reward = std::move(granted.Data());
  return result;
}

}  // namespace Tavrin::Lumex

/*
 * Sends the player's building-site requests and copies each answer into the client's own state. A
 * request passes through SendChecked in three parts: a check on the cached data, the call to the
 * service, and a mirror step that works on the answer. The mirror steps find the site again by its
 * id, since the cache may have changed during the wait. Completion has the longest path: it moves
 * the site to its next stage and takes the reward, then either reports the stage or swaps the site
 * on the map for what it became.
 */
#include "client/construction/construction_api.h"

#include "client/destination/cached_copies.h"
#include "client/destination/send_step.h"
#include "client/quest_station/delivery_mirror.h"
#include "model/construction/construction.h"
#include "model/construction/construction_analytics.h"
#include "model/factory/factory.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station.h"
#include "model/refinery/refinery.h"
#include "model/resource_generator/resource_generator.h"

namespace Tavrin::Lumex {

Construction* ConstructionApi::GetConstruction(Id constructionId) {
  return FindLogged(constructions, constructionId, logger, "Construction with id {Id} does not exist");
}

Construction* ConstructionApi::GetConstructionByDefinitionId(Id definitionId, Id mapId) {
  return FindPlacedOnMap(constructions, definitionId, mapId);
}

// A completed site's index comes from its definition, because completion overwrites the stored
// DefinitionIndex with the service's marker for "all completed". With four stages a completed site
// gives 3; without a definition it gives -1.
std::int32_t ConstructionApi::GetCurrentTaskIndex(const Construction& site) const {
  const ConstructionDefinition* definition = DefinitionOf(site);
  if (site.IsCompleted) {
    return definition ? static_cast<std::int32_t>(definition->TaskDefinitions.size()) - 1 : -1;
  }
  return site.CurrentConstructionTask.DefinitionIndex;
}

const ConstructionTaskDefinition* ConstructionApi::GetCurrentTaskDefinition(const Construction& site) const {
  const ConstructionDefinition* definition = DefinitionOf(site);
  return definition ? definition->Task(GetCurrentTaskIndex(site)) : nullptr;
}

// A site at index 0 of four stages gives {1, 4} and a completed one {4, 4}. Without a definition
// the count is 0, and for a completed site the stage is too, as -1 + 1 is 0.
std::pair<std::int32_t, std::int32_t> ConstructionApi::GetStage(const Construction& site) const {
  const ConstructionDefinition* definition = DefinitionOf(site);
  return {GetCurrentTaskIndex(site) + 1,
          definition ? static_cast<std::int32_t>(definition->TaskDefinitions.size()) : 0};
}

// Reaching the amount exactly is enough: with an Amount of 50, a progress of 49 is unfinished and
// 50 is finished. A stage without a definition never counts as finished.
bool ConstructionApi::IsCurrentTaskFinished(Construction& site, DateTime now) const {
  const ConstructionTaskDefinition* task = GetCurrentTaskDefinition(site);
  return task != nullptr && GetCurrentTaskProgress(site, now) >= task->Amount;
}

Task<Result> ConstructionApi::Load() {
  const ConstructionsLoadResult answer = co_await serviceFacade.Ask(ConstructionActions::LoadConstructions, {});
  if (answer.HasError()) {
    co_return Result(answer.Error);
  }
  // Cleared only after the wait and the error test, so the old sites stay readable while the
  // request runs. Pointers to sites taken before this are invalid afterwards.
  constructions.clear();
  for (const auto& site : answer.Constructions) {
    if (DefinitionOf(*site) == nullptr) {
      logger.Error("Could not find construction definition with id: {Id}", site->DefinitionId.DefinitionId);
      continue;
    }
    constructions.insert_or_assign(site->Id, *site);
  }
  co_return Result();
}

// Gives the shared delivery check a way to work out what the stage in hand can still take: with an
// Amount of 100 and an IncomingAmount of 60, 40 is left. The figure is not clamped, so it can be
// zero or less, and a stage without a definition gives none.
Result ConstructionApi::CheckSend(Id trainId, Id constructionId, DateTime now) {
  return CheckDeliverySend(
      trains, trainId, now, constructions.Find(constructionId),
      {.NotLoaded = ConstructionTexts::StationDoesNotExist, .Covered = ConstructionTexts::CompletedAfterTrainRoute},
      [this](const Construction& site) -> std::optional<std::int32_t> {
        const ConstructionDefinition* definition = DefinitionOf(site);
        const DeliveryTask& task = site.CurrentConstructionTask;
        const ConstructionTaskDefinition* stage = definition ? definition->Task(task.DefinitionIndex) : nullptr;
        if (stage == nullptr) {
          return std::nullopt;
        }
        return stage->Amount - task.IncomingAmount;
      });
}

// A site that has left the cache during the wait counts as success with nothing mirrored. A
// missing stage definition is an error instead, since the stage supplies the currency id that the
// shared mirror needs.
Result ConstructionApi::MirrorSend(const ConstructionCreateAssignmentResult& answer, Id constructionId) {
  Construction* site = constructions.Find(constructionId);
  if (site == nullptr) {
    return {};
  }
  const ConstructionDefinition* definition = DefinitionOf(*site);
  const ConstructionTaskDefinition* stage =
      definition ? definition->Task(site->CurrentConstructionTask.DefinitionIndex) : nullptr;
  if (stage == nullptr) {
    return Result(std::string(ConstructionTexts::DefinitionMissing));
  }
  MirrorDeliverySend(stock, trains, TripsOf(*site), site->CurrentConstructionTask,
                     stage->CurrencyDefinitionId.DefinitionId,
                     {.Trip = answer.Assignment,
                      .CurrencyChange = answer.CurrencyChange,
                      .Dispatcher = answer.DispatcherAssignmentRequest,
                      .BattlePassReward = answer.BattlePassReward},
                     clock.UtcNow());
  return {};
}

Task<ConstructionCreateAssignmentResult> ConstructionApi::CreateAssignment(Id trainId, Id constructionId) {
  // The lambdas capture the parameters by reference, which holds because the inner task is awaited
  // here: the parameters live in this coroutine's frame, and that outlasts the wait. The other
  // sends below rely on the same.
  co_return co_await SendChecked<ConstructionCreateAssignmentResult>(
      CheckSend(trainId, constructionId, clock.UtcNow()),
      [&] {
        return serviceFacade.AskOnce(ConstructionActions::CreateAssignment,
                                     {.TrainId = trainId, .ConstructionId = constructionId});
      },
      [&](const ConstructionCreateAssignmentResult& answer) { return MirrorSend(answer, constructionId); });
}

std::string ConstructionApi::StageKey(const Construction& site) const {
  const SpawnDefinition* spawn = definitions.Find(site.SpawnInfo.SpawnDefinitionSelection);
  return spawn ? spawn->Name : std::string();
}

// With no map, or no component under the key, the stage is logged and not kept for later; SetMap
// does not repeat the call.
void ConstructionApi::SetStage(const std::string& key, std::int32_t stage) {
  IStageComponent* component = map.Stages ? map.Stages->GetStageComponent(key) : nullptr;
  if (component == nullptr) {
    logger.Error("Could not find stage component with key: {Key}", key);
    return;
  }
  component->SetStage(stage);
}

// The source text tells the stages of a site apart: index 2 of a definition named Depot gives
// "construction_step_completed_Depot_2". Without a definition the name part is empty, but the
// reward is still taken.
void ConstructionApi::MirrorReward(const std::optional<Reward>& reward, const ConstructionDefinition* definition,
                                   std::int32_t stageIndex) {
  if (!reward) {
    return;
  }
  RewardApi::Take(rewards, stock, levels, *reward,
                  fmt::format("{}_{}_{}", RewardSource, definition ? definition->Name : "", stageIndex));
}

void ConstructionApi::SendBuilt(std::optional<Id> buildingId, std::optional<Id> definitionId, std::string name,
                                std::int32_t playerLevel, std::string rarity) {
  ClaimConstructionAssignmentAnalyticsEvent event;
  event.BuildingId = buildingId;
  event.DefinitionId = definitionId;
  event.BuildingName = std::move(name);
  event.PlayerLevel = playerLevel;
  event.Rarity = std::move(rarity);
  analytics.Send(std::move(event));
}

// The event follows the wait for the map. With no destination manager Place finishes without
// waiting, and the event is sent all the same.
template <typename Definition>
Task<> ConstructionApi::PlaceBuilt(std::string kind, Id destinationId, Selection<Definition> definition,
                                   std::int32_t playerLevel, std::string rarity) {
  co_await Place(std::move(kind), destinationId);
  const Definition* built = definitions.Find(definition);
  SendBuilt(destinationId, definition.DefinitionId, built ? built->Name : "", playerLevel, std::move(rarity));
}

// The answer is this coroutine's own copy, so the references into it, such as mine and station,
// stay valid across the waits. A kind whose cache was not supplied is passed over whole: it is
// neither placed nor announced.
Task<> ConstructionApi::PlaceOutcome(ConstructionCompleteResult answer, const ConstructionDefinition* definition,
                                     std::int32_t playerLevel, std::string rarity) {
  const std::string type = answer.CreatedType.value_or("");
  // A zone has no ids to report and no destination to place, so it is announced by name alone, as
  // in "North-Pier", and the method ends here.
  if (type == ConstructionConstants::ZoneConstruction && definition != nullptr) {
    const ConstructionCompletedDefinition& completed = definition->CompletedDefinition;
    SendBuilt({}, {}, completed.ZoneName + "-" + completed.MiniZoneName, playerLevel, rarity);
    if (map.Zones != nullptr) {
      // The server has opened the zone; a copy that lacks it has nothing to open until the map loads again.
      static_cast<void>(map.Zones->UnlockMiniZone(completed.ZoneName, completed.MiniZoneName));
    }
    co_return;
  }
  // Each kind joins its copies, is placed on the map, and is announced with the name of its definition.
  if (const auto& mine = answer.CreatedMineDestination; mine && outcomes.Mines != nullptr) {
    // The list given to Replace is complete: the mines held now, copied first, and the new one at
    // the end.
    std::vector<std::shared_ptr<Mine>> all;
    for (const Mine& each : outcomes.Mines->All()) {
      all.push_back(std::make_shared<Mine>(each));
    }
    all.push_back(std::make_shared<Mine>(*mine));
    outcomes.Mines->Replace(all);
    co_await PlaceBuilt(std::string(Mine::DestinationType), mine->Id, mine->Definition, playerLevel, rarity);
  }
  if (const auto& refinery = answer.CreatedRefineryDestination; refinery && outcomes.Refineries != nullptr) {
    // A refinery that is cached already stays as it is.
    static_cast<void>(outcomes.Refineries->Add(*refinery));
    co_await PlaceBuilt(std::string(Refinery::DestinationType), refinery->Id, refinery->Definition, playerLevel,
                        rarity);
  }
  // Place is called directly here, so a quest station sends no built event.
  if (const auto& station = answer.CreatedQuestStation; station && outcomes.QuestStations != nullptr) {
    outcomes.QuestStations->Add(*station);
    co_await Place(std::string(QuestStation::DestinationType), station->Id);
  }
  if (const auto& factory = answer.CreatedFactory; factory && outcomes.Factories != nullptr) {
    outcomes.Factories->AddFactory(*factory);
    co_await PlaceBuilt(std::string(Factory::DestinationType), factory->Id, factory->DefinitionId, playerLevel, rarity);
  }
  if (const auto& generator = answer.CreatedResourceGenerator; generator && outcomes.Generators != nullptr) {
    outcomes.Generators->Add(*generator);
    co_await PlaceBuilt(std::string(ResourceGenerator::DestinationType), generator->Id, generator->DefinitionId,
                        playerLevel, rarity);
  }
}

Task<> ConstructionApi::Place(std::string kind, Id destinationId) {
  if (map.Destinations != nullptr) {
    co_await map.Destinations->AddDestination(std::move(kind), destinationId);
  }
}

Result ConstructionApi::CheckCached(Id constructionId) {
  return constructions.Find(constructionId) == nullptr ? Result(ConstructionTexts::NotOnApiLevel(constructionId))
                                                       : Result();
}

Task<ConstructionCompleteResult> ConstructionApi::CompleteConstruction(Id constructionId) {
  co_return co_await SendChecked<ConstructionCompleteResult>(
      CheckCached(constructionId),
      [&] {
        return serviceFacade.AskOnce(ConstructionActions::CompleteConstruction, {.ConstructionId = constructionId});
      },
      [&](const ConstructionCompleteResult& answer) { return MirrorComplete(answer, constructionId); });
}

Task<> ConstructionApi::MirrorComplete(ConstructionCompleteResult answer, Id constructionId) {
  Construction* site = constructions.Find(constructionId);
  if (site == nullptr) {
    co_return;
  }
  const ConstructionDefinition* definition = DefinitionOf(*site);
  // What the later steps need is copied before the site changes. The completed index in particular
  // must be read before the task is replaced, as the reward's source names the stage just
  // finished, not the next.
  const std::string key = StageKey(*site);
  const std::int32_t completedIndex = site->CurrentConstructionTask.DefinitionIndex;
  // Every field but the index returns to its default and the trips are dropped, so nothing from
  // the finished stage counts toward the next.
  site->CurrentConstructionTask = CurrentConstructionTask{.DefinitionIndex = answer.NewConstructionStageIndex};
  site->Assignment.clear();
  const std::string rarity = definition ? FirstRarityName(definition->RarityDefinitions, definitions) : "";
  // Read before the reward and the new level record are applied, so the events carry the level at
  // which the stage was completed, or 0 without a level API.
  const std::int32_t playerLevel = levels ? levels->Level() : 0;
  const Id siteId = site->Id;
  // The reward comes first: placing the new destination may wait for the map.
  MirrorReward(answer.Reward, definition, completedIndex);
  // The service's record goes in after the reward, so it has the last word over experience the
  // reward may have added here.
  if (levels != nullptr && answer.PlayerLevel) {
    levels->ReplaceRecord(*answer.PlayerLevel);
  }
  if (answer.NewConstructionStageIndex == ConstructionConstants::AllConstructionsCompleted) {
    site->IsCompleted = true;
    // This is one past the last index: a site with stages 0 to 3 shows stage 4 once built.
    SetStage(key, definition ? static_cast<std::int32_t>(definition->TaskDefinitions.size()) : 0);
    if (map.Destinations != nullptr) {
      map.Destinations->RemoveDestination(Construction::DestinationType, siteId, key);
    }
    co_await PlaceOutcome(answer, definition, playerLevel, rarity);
  } else {
    SetStage(key, answer.NewConstructionStageIndex);
    ConstructionStageCompletedAnalyticsEvent event;
    if (definition != nullptr) {
      event.ConstructionName =
          definition->CompletedDefinition.ZoneName + "-" + definition->CompletedDefinition.MiniZoneName;
      event.DefinitionId = definition->Id;
    }
    event.ConstructionId = siteId;
    // The event reports the stage before the new one: a new index of 2 is sent as 1.
    event.StageIndex = answer.NewConstructionStageIndex - 1;
    event.PlayerLevel = playerLevel;
    event.Rarity = rarity;
    analytics.Send(std::move(event));
  }
}

Task<ConstructionBonusRewardResult> ConstructionApi::ClaimBonusRewardForConstruction(Id constructionId,
                                                                                     std::int32_t taskDefinitionIndex) {
  co_return co_await SendChecked<ConstructionBonusRewardResult>(
      CheckCached(constructionId),
      [&] {
        return serviceFacade.AskOnce(ConstructionActions::ClaimBonusRewardForConstruction,
                                     {.ConstructionId = constructionId, .TaskDefinitionIndex = taskDefinitionIndex});
      },
      [&](const ConstructionBonusRewardResult& answer) {
        // The site only supplies the name in the reward's source; if it is gone, the reward is
        // mirrored all the same.
        const Construction* site = constructions.Find(constructionId);
        MirrorReward(answer.Reward, site ? DefinitionOf(*site) : nullptr, taskDefinitionIndex);
      });
}

Task<ConstructionSpeedupAssignmentResult> ConstructionApi::SpeedupAssignment(Id trainId, bool seenVideo) {
  const Train* train = trains.Find(trainId);
  // Read before the request, so the mirror step does not depend on what the train's assignment has
  // become by the time the answer arrives. It is 0 when the train is unknown or has no assignment.
  const Id siteId = train && train->AssigneeData ? train->AssigneeData->DestinationId : 0;
  co_return co_await SendChecked<ConstructionSpeedupAssignmentResult>(
      CheckDeliverySpeedup(stock, trains, constructions, trainId, seenVideo, clock.UtcNow(),
                           ConstructionTexts::NotOnApiLevel),
      [&] { return serviceFacade.AskOnce(ConstructionActions::Speedup, {.TrainId = trainId, .SeenVideo = seenVideo}); },
      [&](const ConstructionSpeedupAssignmentResult& answer) {
        Construction* site = constructions.Find(siteId);
        if (site != nullptr && answer.Train) {
          // After a video the mirror receives an empty SpeedupResult in place of the answer's
          // price.
          MirrorDeliverySpeedup(stock, trains, TripsOf(*site), *answer.Train, true,
                                seenVideo ? SpeedupResult() : answer.SpeedupPrice);
        }
      });
}

}  // namespace Tavrin::Lumex

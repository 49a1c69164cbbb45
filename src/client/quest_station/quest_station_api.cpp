/*
 * Keeps the player's quest stations on the client and runs the sends, claims and speed-ups of
 * their quests. Each API call hands the send step a test on the cached stations, the request, and
 * a mirror that writes the answer back into the same cache. Sends and speed-ups pass through the
 * mirror shared by delivery destinations, which also moves the stock and the trains held by
 * reference. With an empty cache every send, claim and speed-up is refused, so the load comes
 * first.
 */
#include "client/quest_station/quest_station_api.h"

#include "client/destination/cached_copies.h"
#include "client/destination/send_step.h"
#include "client/quest_station/delivery_mirror.h"
#include "framework/services/log_manager.h"
#include "model/quest_station/quest_station_analytics.h"

namespace Tavrin::Lumex {

std::string FirstRarityName(const std::vector<Selection<TrainRarityDefinition>>& rarities,
                            const DefinitionSet& definitions) {
  // The empty list is tested before front(), which is undefined on an empty vector. A listed
  // rarity without a definition gives the empty name too.
  const TrainRarityDefinition* rarity = rarities.empty() ? nullptr : definitions.Find(rarities.front());
  return rarity != nullptr ? rarity->Name : std::string();
}

void QuestStationCache::Replace(const std::vector<std::shared_ptr<QuestStation>>& loaded) {
  // Add keeps a station already cached, so without this clear a reload would leave the old copies
  // in place. Station pointers taken before a reload must not be used after it.
  stations.clear();
  for (const auto& station : loaded) {
    Add(*station);
  }
}

void QuestStationCache::Add(const QuestStation& station) {
  if (DefinitionOf(station) == nullptr) {
    // Only logged: the station is cached all the same, so DefinitionOf can be null for a cached
    // station and its callers test for that.
    logger.Error("CreateQuestStationModel: definition {Id} was not found", station.DefinitionId.DefinitionId);
  }
  if (!stations.contains(station.Id)) {
    stations.insert_or_assign(station.Id, station);
  }
}

QuestStation* QuestStationCache::Find(Id stationId) {
  return FindLogged(stations, stationId, logger, "QuestStation with id {Id} does not exist");
}

QuestStation* QuestStationCache::FindByDefinition(Id definitionId, Id mapId) {
  return FindPlacedOnMap(stations, definitionId, mapId);
}

const QuestStationTaskDefinition* QuestStationCache::CurrentTask(const QuestStation& station) const {
  const QuestStationDefinition* definition = DefinitionOf(station);
  return definition != nullptr ? CurrentTaskOf(station, *definition) : nullptr;
}

std::pair<std::int32_t, std::int32_t> QuestStationCache::GetStage(const QuestStation& station) const {
  const QuestStationDefinition* definition = DefinitionOf(station);
  const auto count = definition ? static_cast<std::int32_t>(definition->TaskDefinitions.size()) : 0;
  // With three tasks, a task at index 1 gives {2, 3}. A station with no task left counts as being
  // at its last stage: index 3 - 1 = 2 gives {3, 3}. Without a definition the count is 0, and such
  // a station gives {0, 0}.
  const std::int32_t index = station.CurrentQuestTask ? station.CurrentQuestTask->DefinitionIndex : count - 1;
  return {index + 1, count};
}

bool QuestStationCache::IsCurrentTaskFinished(QuestStation& station, DateTime now) const {
  const QuestStationTaskDefinition* task = CurrentTask(station);
  // The null test must stay first, since a station without a task has no progress to ask for.
  // Progress beyond the amount counts as finished too.
  return task != nullptr && GetCurrentTaskProgress(station, now) >= task->Amount;
}

Result QuestStationCache::CheckSend(Id trainId, Id stationId, DateTime now) {
  return CheckDeliverySend(
      trains, trainId, now, stations.Find(stationId),
      {.NotLoaded = QuestStationTexts::StationDoesNotExist, .Covered = QuestStationTexts::CompletedAfterTrainRoute},
      [this](const QuestStation& station) -> std::optional<std::int32_t> {
        const QuestStationTaskDefinition* task = CurrentTask(station);
        if (task == nullptr) {
          // No task means no amount to cover: the covered test is skipped and the send goes on to
          // the server.
          return std::nullopt;
        }
        // An amount of 100 with 70 incoming lacks 30, and the send passes; with 100 or more
        // incoming the result is 0 or less, and it is refused as covered. CurrentQuestTask can be
        // read here because CurrentTask found a task.
        return task->Amount - station.CurrentQuestTask->IncomingAmount;
      });
}

Result QuestStationCache::CheckSpeedup(Id trainId, bool video, DateTime now) {
  return CheckDeliverySpeedup(stock, trains, stations, trainId, video, now, QuestStationTexts::NotOnApiLevel);
}

void QuestStationCache::MirrorSend(const QuestStationCreateAssignmentResult& answer, Id stationId, DateTime now) {
  QuestStation* station = stations.Find(stationId);
  const QuestStationTaskDefinition* task = station ? CurrentTask(*station) : nullptr;
  // The station is looked up anew when the answer arrives. The mirror below needs both its task
  // and the task's currency, so without them nothing of the answer is booked.
  if (task == nullptr) {
    return;
  }
  MirrorDeliverySend(stock, trains, TripsOf(*station), *station->CurrentQuestTask,
                     task->CurrencyDefinitionId.DefinitionId,
                     {.Trip = answer.Assignment,
                      .CurrencyChange = answer.CurrencyChange,
                      .Dispatcher = answer.DispatcherAssignmentRequest,
                      .BattlePassReward = answer.BattlePassReward},
                     now);
}

void QuestStationCache::MirrorClaim(const QuestStationClaimQuestResult& answer, QuestStation& station,
                                    PlayerLevelApi* levels, RewardApi* rewards) {
  if (answer.NewQuestIndex == QuestStationConstants::AllQuestsCompleted) {
    station.IsCompleted = true;
    station.CurrentQuestTask.reset();
  } else {
    // Only the index is set; the other fields start at their defaults, so no progress or incoming
    // units of the claimed quest carry over.
    station.CurrentQuestTask = CurrentQuestTask{.DefinitionIndex = answer.NewQuestIndex};
  }
  // Progress is counted from these entries, so the claimed quest's trips must not stay beside the
  // next task.
  station.Assignment.clear();
  if (answer.Reward) {
    // A station that this claim completed has no task left; its source names the index -1.
    const QuestStationDefinition* definition = DefinitionOf(station);
    // The task was replaced above, so the source names the next quest's index: claiming quest 0
    // with an answer of 1 ends it in "_1". Taking the reward before that step would change the
    // source.
    RewardApi::Take(
        rewards, stock, levels, *answer.Reward,
        fmt::format("{}_{}_{}", QuestStationConstants::CLAIM_REWARD_SOURCE, definition ? definition->Name : "",
                    station.CurrentQuestTask ? station.CurrentQuestTask->DefinitionIndex : -1));
  }
  if (levels != nullptr && answer.PlayerLevel) {
    // The answered record goes in after the reward, so it stands over any experience the reward
    // has added.
    levels->ReplaceRecord(*answer.PlayerLevel);
  }
}

void QuestStationCache::MirrorSpeedup(const QuestStationSpeedupAssignmentResult& answer, bool video) {
  const Train* train = answer.Train ? trains.Find(answer.Train->Id) : nullptr;
  // The destination is read from the cached train, not from the answered one. An answer without a
  // train, a train not cached, one without a trip or a station not cached all end in null, and
  // nothing is mirrored.
  QuestStation* station = train && train->AssigneeData ? stations.Find(train->AssigneeData->DestinationId) : nullptr;
  if (station == nullptr) {
    return;
  }
  // A video is mirrored with a default price, whatever price the answer carries.
  MirrorDeliverySpeedup(stock, trains, TripsOf(*station), *answer.Train, answer.ShouldReleaseDispatcher,
                        video ? SpeedupResult() : answer.SpeedupPrice);
}

Task<Result> QuestStationApi::Load() {
  co_return co_await SendChecked<Result>(
      {}, [&] { return serviceFacade.Ask(QuestStationActions::LoadQuestStations, {}); },
      [&](const LoadQuestStationsResult& answer) { stations.Replace(answer.QuestStations); });
}

Task<QuestStationCreateAssignmentResult> QuestStationApi::CreateAssignment(Id trainId, Id stationId) {
  // The lambdas capture by reference. This coroutine's frame, with its parameters, lives until the
  // awaited step is done, but the API object itself must outlive the task.
  co_return co_await SendChecked<QuestStationCreateAssignmentResult>(
      stations.CheckSend(trainId, stationId, clock.UtcNow()),
      [&] {
        return serviceFacade.Ask(QuestStationActions::CreateAssignment,
                                 {.TrainId = trainId, .QuestStationId = stationId});
      },
      [&](const QuestStationCreateAssignmentResult& answer) {
        // The clock is read again, because trips may have arrived between the test and the answer.
        stations.MirrorSend(answer, stationId, clock.UtcNow());
      });
}

void QuestStationApi::SendCompleted(const QuestStation& station) {
  const QuestStationDefinition* definition = stations.DefinitionOf(station);
  QuestStationGroup::QuestCompletedAnalyticsEvent event;
  event.QuestStationName = definition ? definition->Name : "";
  event.QuestStationId = station.Id;
  // A missing task, level API or definition does not hold the event back: the index and level fall
  // to 0 and the names to empty.
  event.QuestIndex = station.CurrentQuestTask ? station.CurrentQuestTask->DefinitionIndex : 0;
  event.PlayerLevel = levels ? levels->Level() : 0;
  event.Rarity = definition ? FirstRarityName(definition->RarityDefinitions, definitions) : "";
  analytics.Send(std::move(event));
}

Task<QuestStationClaimQuestResult> QuestStationApi::ClaimQuest(Id stationId) {
  co_return co_await SendChecked<QuestStationClaimQuestResult>(
      stations.Find(stationId) == nullptr ? Result(QuestStationTexts::NotOnApiLevel(stationId)) : Result(),
      [&] { return serviceFacade.Ask(QuestStationActions::ClaimQuest, {.QuestStationId = stationId}); },
      [&](const QuestStationClaimQuestResult& answer) {
        // The station is looked up again: the cache may have been reloaded while the claim was on its way.
        if (QuestStation* station = stations.Find(stationId)) {
          // The event goes first because the mirror replaces the task: sent afterwards, it would
          // name the next quest's index instead of the claimed one's.
          SendCompleted(*station);
          stations.MirrorClaim(answer, *station, levels, rewards);
        }
      });
}

Task<QuestStationSpeedupAssignmentResult> QuestStationApi::SpeedupAssignment(Id trainId, bool seenVideo) {
  // The same flag must reach all three steps: it skips the price test, tells the server how the
  // speed-up is paid, and keeps the mirror from using the answered price.
  co_return co_await SendChecked<QuestStationSpeedupAssignmentResult>(
      stations.CheckSpeedup(trainId, seenVideo, clock.UtcNow()),
      [&] { return serviceFacade.Ask(QuestStationActions::Speedup, {.TrainId = trainId, .SeenVideo = seenVideo}); },
      [&](const QuestStationSpeedupAssignmentResult& answer) { stations.MirrorSpeedup(answer, seenVideo); });
}

}  // namespace Tavrin::Lumex

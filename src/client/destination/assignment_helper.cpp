#include "client/destination/assignment_helper.h"

#include <algorithm>

#include "client/construction/construction_api.h"
#include "client/live_ops/live_ops_api.h"
#include "client/long_distance/long_distance_api.h"
#include "client/map/continent_api.h"
#include "client/mine/mine_api.h"
#include "client/quest_station/quest_station_api.h"
#include "client/refinery/refinery_api.h"
#include "client/trade/trade_destination_api.h"
#include "framework/common_locator.h"

namespace Tavrin::Lumex {

namespace {

const Assignment* EntryOf(const Assignments& trips, Id trainId) {
  return trips.Find(trainId);
}

}  // namespace

AssignmentHelper AssignmentHelper::FromLocator() {
  auto& locator = CommonLocator::Global();
  return AssignmentHelper({.Mines = locator.TryGet<MineApi>().get(),
                           .TradeDestinations = locator.TryGet<TradeDestinationApi>().get(),
                           .LongDistance = locator.TryGet<LongDistanceDestinationApi>().get(),
                           .QuestStations = locator.TryGet<QuestStationApi>().get(),
                           .Constructions = locator.TryGet<ConstructionApi>().get(),
                           .Refineries = locator.TryGet<RefineryApi>().get(),
                           .LiveOps = locator.TryGet<LiveOpsEventApi>().get(),
                           .Continent = locator.TryGet<ContinentApi>().get()});
}

Id AssignmentHelper::GetAssignmentMapId(const Train* train) const {
  if (train == nullptr || !train->AssigneeData) {
    return -1;
  }
  const std::string& type = train->AssigneeData->DestinationType;
  const Id id = train->AssigneeData->DestinationId;
  if (type == DestinationTypes::Mine) {
    const Mine* mine = apis.Mines ? apis.Mines->Mines().Find(id) : nullptr;
    return mine ? mine->MapId : -1;
  }
  if (type == DestinationTypes::TradeDestination) {
    const TradeDestination* destination =
        apis.TradeDestinations ? apis.TradeDestinations->Destinations().Find(id) : nullptr;
    return destination ? destination->MapId : -1;
  }
  if (type == DestinationTypes::LongDistanceDestination) {
    const LongDistanceDestinationSlot* slot = apis.LongDistance ? apis.LongDistance->GetSlotById(id) : nullptr;
    const LongDistanceDestination* destination =
        slot ? apis.LongDistance->GetById(slot->LongDistanceDestinationId) : nullptr;
    return destination ? destination->MapId : -1;
  }
  if (type == DestinationTypes::QuestStation) {
    const QuestStation* station = apis.QuestStations ? apis.QuestStations->Stations().Find(id) : nullptr;
    return station ? station->MapId : -1;
  }
  if (type == DestinationTypes::Construction) {
    const Construction* site = apis.Constructions ? apis.Constructions->GetConstruction(id) : nullptr;
    return site ? site->MapId : -1;
  }
  if (type == DestinationTypes::Refinery) {
    const Refinery* refinery = apis.Refineries ? apis.Refineries->Refineries().Find(id) : nullptr;
    return refinery ? refinery->MapId : -1;
  }
  if (type == DestinationTypes::LiveOpsEvent) {
    const Id mapId = LiveOpsMapId(id);
    if (mapId >= 0) {
      return mapId;
    }
  }
  logger.Error("Unknown destination type: {Type}", type);
  return -1;
}

Id AssignmentHelper::LiveOpsMapId(Id questId) const {
  if (apis.LiveOps == nullptr || !apis.LiveOps->LiveOpsEvent()) {
    logger.Error("Unknown LiveOpsEvent for DestinationId: {Id}", questId);
    return -1;
  }
  const LiveOpsEventQuest* quest = apis.LiveOps->EventQuests().Find(questId);
  const LiveOpsEventStatisticListener* listener = apis.LiveOps->StatisticListener();
  if (quest == nullptr || listener == nullptr) {
    logger.Error("User has no liveOpsEventQuest for assignee.AssigneeData.DestinationId: {Id}", questId);
    return -1;
  }
  const auto& options = listener->LiveOpsEventDefinition().PinOptions;
  const auto option = std::ranges::find_if(
      options, [&](const LiveOpsEventPinOptionDefinition& each) { return each.Key == quest->PinKey; });
  const Id mapDefinitionId = option == options.end() ? 0 : option->MapDefinitionId;
  if (apis.Continent != nullptr) {
    for (const auto& map : apis.Continent->Maps()) {
      if (map && map->Definition.DefinitionId == mapDefinitionId) {
        return map->Id;
      }
    }
  }
  logger.Error("User has no map for Map.DefinitionId: {Id}", mapDefinitionId);
  return -1;
}

const Assignment* AssignmentHelper::GetAssignment(const Train* train) const {
  if (train == nullptr || !train->AssigneeData) {
    return nullptr;
  }
  const std::string& type = train->AssigneeData->DestinationType;
  const Id id = train->AssigneeData->DestinationId;
  if (type == DestinationTypes::Mine) {
    const Mine* mine = apis.Mines ? apis.Mines->Mines().Find(id) : nullptr;
    return mine ? EntryOf(mine->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::TradeDestination) {
    const TradeDestination* destination =
        apis.TradeDestinations ? apis.TradeDestinations->Destinations().Find(id) : nullptr;
    return destination ? EntryOf(destination->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::LongDistanceDestination) {
    const LongDistanceDestinationSlot* slot = apis.LongDistance ? apis.LongDistance->GetSlotById(id) : nullptr;
    return slot ? EntryOf(slot->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::QuestStation) {
    const QuestStation* station = apis.QuestStations ? apis.QuestStations->Stations().Find(id) : nullptr;
    return station ? EntryOf(station->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::Construction) {
    const Construction* site = apis.Constructions ? apis.Constructions->GetConstruction(id) : nullptr;
    return site ? EntryOf(site->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::Refinery) {
    const Refinery* refinery = apis.Refineries ? apis.Refineries->Refineries().Find(id) : nullptr;
    return refinery ? EntryOf(refinery->Assignment, train->Id) : nullptr;
  }
  if (type == DestinationTypes::LiveOpsEvent && apis.LiveOps != nullptr) {
    if (const LiveOpsEventQuest* quest = apis.LiveOps->EventQuests().Find(id)) {
      return EntryOf(quest->Assignment, train->Id);
    }
  }
  logger.Error("Unknown destination type: {Type}", type);
  return nullptr;
}

Task<Result> AssignmentHelper::ClaimAssignment(Train train) const {
  if (!train.AssigneeData) {
    co_return Result(std::string(MissingAssigneeData));
  }
  const std::string type = train.AssigneeData->DestinationType;
  if (type == DestinationTypes::Mine && apis.Mines != nullptr) {
    co_return co_await apis.Mines->ClaimAssignment(train.Id, false, false);
  }
  if (type == DestinationTypes::TradeDestination && apis.TradeDestinations != nullptr) {
    const TradeDestinationClaimAssignmentResult answer = co_await apis.TradeDestinations->ClaimAssignment(train.Id);
    co_return Result(answer.Error);
  }
  if (type == DestinationTypes::LongDistanceDestination && apis.LongDistance != nullptr) {
    const LongDistanceDestinationClaimAssignmentResult answer =
        co_await apis.LongDistance->ClaimReward(train.Id, train.AssigneeData->DestinationId);
    co_return Result(answer.Error);
  }
  if (type == DestinationTypes::Refinery && apis.Refineries != nullptr) {
    co_return co_await apis.Refineries->ClaimFetchAssignment(train.Id, false, false);
  }
  co_return Result(std::string(UnknownDestinationType) + type);
}

}  // namespace Tavrin::Lumex

/*
 * Manages the depot of a map: its slots, the trains standing in them, and the sale of trains. The
 * client's actions find the depot through the session's active map, while Create is given the map
 * and fills the new depot with its starting trains. Slots hold train ids rather than trains, so a
 * sale must also clear the id wherever it is still used. Each action makes its checks before it
 * changes a record, then saves the tables and reports to analytics where an event exists.
 */
#include "server/depot/train_station_service.h"

#include <fmt/format.h>

#include "framework/services/log_manager.h"
#include "model/level/level_helper.h"
#include "model/train/train_analytics.h"

namespace Tavrin::Lumex {

// Scans the table and gives the first station of the map, or null when there is none, which
// callers have to test.
TrainStationRepository::Pointer TrainStationRepository::GetByMapId(Id mapId) const {
  return Table().FirstOrDefault([&](Id, const TrainStation& station) { return station.MapId == mapId; });
}

TrainStationService::TrainStationService(TrainStationRepository& stations, TrainRepository& trains,
                                         DispatchingCenterRepository& centers, const DefinitionSet& definitions,
                                         Stock& stock, TrainCreator& creator, IGameAnalytics& analytics,
                                         const IClock& clock)
    : stations(stations),
      trains(trains),
      centers(centers),
      definitions(definitions),
      stock(stock),
      creator(creator),
      analytics(analytics),
      clock(clock) {
  Register(TrainStationActions::LoadTrainStation, &TrainStationService::LoadTrainStation);
  Register(TrainStationActions::SellTrain, &TrainStationService::SellTrain);
  // The action names differ from the methods here: BuyTrainSlot runs BuyGarageSlot, and
  // SelectTrain below runs AddTrainToSlot.
  Register(TrainStationActions::BuyTrainSlot, &TrainStationService::BuyGarageSlot);
  Register(TrainStationActions::SelectTrain, &TrainStationService::AddTrainToSlot);
}

LoadTrainStationResult TrainStationService::LoadTrainStation(Session& session) {
  LoadTrainStationResult result;
  // A map without a depot gives an empty station in the answer, not an error.
  result.TrainStation = stations.GetByMapId(session.ActiveMapId);
  return result;
}

Result TrainStationService::SellTrain(Context& context, const SellTrainRequest& request) {
  const Session& session = context.Session;
  const auto train = trains.Get(request.TrainId);
  // A train of another player gets the same answer as a missing one.
  if (!train || train->UserId != session.UserId) {
    return Result(fmt::format("Missing Train with id: {}", request.TrainId));
  }
  if (!train->IsAvailable(clock.UtcNow())) {
    return Result(fmt::format("Train with Id: {} is not available", train->Id));
  }
  // Independent trains count as well: with one ordinary and one independent train on the active
  // map the sale may go ahead, with a single train of either kind it may not.
  if (trains.GetTrainsByMapId(session.UserId, session.ActiveMapId, IndependentTrains::Included).size() < 2) {
    return Result("Cannot sell last train");
  }
  const TrainDefinition* definition = definitions.Find(train->Definition);
  if (definition == nullptr) {
    return Result(fmt::format("TrainDefinition with Id: {} doesn't exist", train->Definition.DefinitionId));
  }
  const TrainStatusDefinition* status = definitions.Find(definition->StatusDefinitionId);
  // A missing status leaves the row null as well, so both cases end in the same error about the
  // star level.
  const StarLevelPriceDefinition* row =
      status ? FindLevel(status->UpgradeLevelPriceDefinitions, train->StarLevel) : nullptr;
  if (row == nullptr) {
    return Result(LevelDoesNotExist(train->StarLevel));
  }
  // The price is paid before the train goes: a price the balance cannot hold keeps the train.
  if (const Result paid = stock.Teller().Add(context, row->SellTrainPrice); paid.HasError()) {
    return paid;
  }
  // The record is still read after its removal, through the pointer held since the start: its id
  // for the slots and dispatchers, its data for the analytics event.
  trains.Remove(train->Id);
  // Nothing may go on pointing at a train that is gone: not a slot of any depot, nor a dispatcher.
  for (const auto& station : stations.GetAll()) {
    station->UnequipTrain(train->Id);
  }
  for (const auto& center : centers.GetAll()) {
    // Every continent's centre is asked, and those where the train took no dispatcher have none to free.
    static_cast<void>(center->ReleaseDispatcher({.TrainId = train->Id}));
  }
  trains.Save();
  stations.Save();
  centers.Save();
  SellTrainAnalyticsEvent sold;
  // Fills only the part of the event that train events share.
  static_cast<TrainEventData&>(sold) = TrainEventDataOf(*train, definition);
  analytics.Send(std::move(sold));
  return {};
}

Result TrainStationService::BuyGarageSlot(Context& context) {
  const auto station = stations.GetByMapId(context.Session.ActiveMapId);
  // A missing station and a missing definition both leave this null and share one error.
  const TrainStationDefinition* definition =
      station ? definitions.Find<TrainStationDefinition>(station->DefinitionId) : nullptr;
  if (definition == nullptr) {
    return Result(fmt::format("Missing TrainStation with id: {}", context.Session.ActiveMapId));
  }
  // The row after the station's present level holds the price: at level 2 the row for level 3 is
  // sought. With no further row the depot cannot grow.
  const TrainStationSlotPriceDefinition* next = FindNextLevel(definition->LevelDefinitions, station->Level);
  if (next == nullptr) {
    LogManager::GetLogger("TrainStationService").Error("Could not find Level: {Level}", station->Level + 1);
    return Result(std::string(NextLevelDoesNotExist));
  }
  // Payment comes before the slot, so a refusal leaves the station unchanged. The caller gets the
  // garage's own error in place of the one from the payment.
  if (stock.Pay(context, next->CurrencyTransactionDefinitions).HasError()) {
    return Result(std::string(GarageFailedTransaction));
  }
  station->AddFreeSlot();
  stations.Save();
  BuyTrainSlotAnalyticsEvent bought;
  bought.Level = station->Level;
  bought.TrainStationDefinitionId = station->DefinitionId;
  bought.TrainStationId = station->Id;
  // Counted after the slot was added: a depot with two trains and one free slot before the
  // purchase reports two occupied and two free.
  bought.SlotsOccupied = station->OccupiedSlotCount();
  bought.FreeSlots = station->FreeSlotCount();
  analytics.Send(std::move(bought));
  return {};
}

Result TrainStationService::AddTrainToSlot(Session& session, const EquipTrainRequest& request) {
  const auto train = trains.Get(request.TrainId);
  if (!train) {
    return Result(fmt::format("Missing Train with id: {}", request.TrainId));
  }
  const auto station = stations.GetByMapId(session.ActiveMapId);
  if (!station) {
    return Result(fmt::format("Missing TrainStation with id: {}", session.ActiveMapId));
  }
  TrainSlot* slot = station->GetTrainSlot(request.SlotIndex);
  if (slot == nullptr) {
    return Result(fmt::format("Missing TrainSlot with index: {}", request.SlotIndex));
  }
  // A train already standing in the slot may be displaced only while it is available; it then
  // simply loses its slot and is not removed.
  if (slot->IsOccupied()) {
    const auto standing = trains.Get(slot->TrainId);
    if (!standing) {
      return Result(fmt::format("Assigned a train in TrainStation that is not existing Id: {}", slot->TrainId));
    }
    if (!standing->IsAvailable(clock.UtcNow())) {
      return Result(fmt::format("Cannot replace train with id: {} because it is not available", slot->TrainId));
    }
  }
  // The train leaves its former slot first, so that it does not stand in two slots of this
  // station. In the reverse order this call would also clear the slot just filled.
  station->UnequipTrain(train->Id);
  slot->TrainId = train->Id;
  stations.Save();
  SelectTrainSlotAnalyticsEvent event;
  event.TrainId = train->Id;
  event.TrainDefinitionId = train->Definition.DefinitionId;
  analytics.Send(std::move(event));
  return {};
}

Result TrainStationService::Create(Session& session, const SpawnDefinition& spawn, Id mapId, Id continentId) {
  const TrainStationDefinition* definition = definitions.Find<TrainStationDefinition>(spawn.Selection.DefinitionId);
  if (definition == nullptr) {
    return Result(fmt::format("Missing Garage Definition id: {} while creation", spawn.Id));
  }
  // The trains are made before the station because the slots need their ids. The creator asks for
  // a context and only a session is at hand, so one is built for the call.
  const auto starting =
      creator.Create(Context{session, {}}, definition->StartingTrainDefinitionIds, mapId, continentId, true);
  auto station = std::make_shared<TrainStation>();
  station->SpawnInfo.SpawnDefinitionSelection = spawn.Id;
  station->DefinitionId = definition->Id;
  station->MapId = mapId;
  for (std::int32_t index = 0; index < definition->InitialSlotCount; ++index) {
    TrainSlot& slot = station->AddFreeSlot();
    // With three slots and two trains, slots 0 and 1 are filled and slot 2 stays free. With four
    // trains the fourth exists but gets no slot.
    if (static_cast<std::size_t>(index) < starting.size()) {
      slot.TrainId = starting[static_cast<std::size_t>(index)].Train->Id;
    }
  }
  stations.Add(station);
  stations.Save();
  return {};
}

}  // namespace Tavrin::Lumex

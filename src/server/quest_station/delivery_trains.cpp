/*
 * Sends trains with a currency load to task destinations in two steps. Prepare finds and tests the
 * train, its level and definition, a free dispatcher, the warehouse and the balance, and gathers
 * them in a DeliverySend; Send then spends the load, books the trip and the task's progress, and
 * saves. Send repeats none of these tests, so it must be given the result of a fresh, successful
 * Prepare. CanTake is a separate test of warehouse room for a reward.
 */
#include "server/quest_station/delivery_trains.h"

#include "model/level/level_helper.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

// Another player's train is answered like a missing one, so a caller needs just the null test.
std::shared_ptr<Train> DeliveryTrains::FindOwnedTrain(const Session& session, Id trainId) const {
  auto train = parts.Trains.Get(trainId);
  if (!train || train->UserId != session.UserId) {
    return nullptr;
  }
  return train;
}

DataResult<DeliverySend> DeliveryTrains::Prepare(const Session& session, Id trainId, Id currencyId) const {
  using Found = DataResult<DeliverySend>;
  DeliverySend send;
  send.Train = FindOwnedTrain(session, trainId);
  if (!send.Train) {
    return Found::Failure(TrainCantBeFound(trainId));
  }
  if (send.Train->HasActiveAssignment(parts.Clock.UtcNow())) {
    return Found::Failure(TrainAlreadyAssigned(send.Train->Id));
  }
  send.StarLevel = StarLevelOf(*send.Train, parts.Definitions);
  send.TrainDefinition = parts.Definitions.Find(send.Train->Definition);
  if (send.StarLevel == nullptr || send.TrainDefinition == nullptr) {
    return Found::Failure(LevelDoesNotExist(send.Train->StarLevel));
  }
  auto center = parts.Dispatchers.GetCurrentDispatchingCenter(session);
  if (center.HasError) {
    return Found::Failure(center.Error);
  }
  send.Center = *center.Data;
  // Assignments are brought up to date on a copy, because a later refusal must leave the stored
  // center as it was; Send writes the copy back.
  send.UpdatedCenter = *send.Center;
  parts.Dispatchers.UpdateAssignments(send.UpdatedCenter);
  send.DispatcherIndex = parts.Dispatchers.TryGetFreeDispatcher(send.UpdatedCenter);
  // A negative index means that no dispatcher is free.
  if (send.DispatcherIndex < 0) {
    return Found::Failure(NoFreeDispatchers(send.UpdatedCenter.Id));
  }
  auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError) {
    return Found::Failure(warehouse.Error);
  }
  send.Warehouse = *warehouse.Data;
  send.Balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currencyId);
  if (!send.Balance) {
    return Found::Failure(QuestStationTexts::NoBalance(currencyId));
  }
  return Found::Success(std::move(send));
}

Assignment DeliveryTrains::Send(Context& context, DeliverySend& send, TripDestination destination, DeliveryTask& task,
                                const TripTimes& times, const DeliveryCargo& load) {
  Session& session = context.Session;
  const TripPace pace{.TimeMultiplier = send.StarLevel->GetTimeMultiplier(),
                      .SpeedMultiplier = parts.Settings.GetTrainSpeedMultiplier(session)};
  const CreateAssignmentResult created =
      CreateAssignment(destination, *send.Train, times, pace, MakeCurrencyReward(load.CurrencyId, load.Name, load.Fill),
                       false, parts.Clock.UtcNow());
  const CurrencyTransactionDefinition battlePass = MakeTransaction(BattlePassPointsCurrencyId, load.BattlePassPoints);
  parts.Stock.Teller().Add(context, {battlePass}, &load.Cause);
  IncreaseTaskProgress(task, destination.Entries, send.Train->Id);
  // The load leaves the player's balance and the warehouse by the same amount; changing one
  // without the other would put them out of step.
  SubtractAmount(*send.Balance, load.Fill);
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  ReleaseResources(*send.Warehouse, {MakeTransaction(load.CurrencyId, load.Fill)}, definitionOf);
  parts.Currencies.Save();
  parts.Trains.Save();
  parts.Warehouses.Save();

  *send.Center = std::move(send.UpdatedCenter);
  // The refreshed center has to be in place first, since DispatcherIndex was found on that copy.
  parts.Dispatchers.AssignDispatcher(*send.Center,
                                     {.DisptacherDefinitionIndex = send.DispatcherIndex, .TrainId = send.Train->Id});
  parts.Statistics.UpdateStatistic(context, send.TrainDefinition->SendTrainStatistic.DefinitionId, 1);
  return *created.Assignment;
}

Result DeliveryTrains::CanTake(Session& session, const RewardTable& reward) const {
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  const std::int64_t units = ResourceUnits(CurrencyGrantOf(reward), definitionOf);
  // A reward that takes no warehouse units passes without a warehouse being looked up, so it can't
  // be refused for one that is missing.
  if (units <= 0) {
    return {};
  }
  auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError) {
    return Result(warehouse.Error);
  }
  if (!HasEnoughSpaceForTrade(**warehouse.Data, 0, units, parts.Warehouses.CapacityBonus(session))) {
    return Result(std::string(NotEnoughSpaceInWarehouse));
  }
  return {};
}

}  // namespace Tavrin::Lumex

/*
 * A send runs in two phases that share one `DeliverySend`. The prepare methods fill it and refuse
 * without changing the stored centre; the dispatch methods then change and save the records and
 * have no refusal to return. A task delivery goes through `Prepare`, `FillFor` and `Send`, and
 * `Send` calls `Dispatch`, which ends in `TakeDispatcher`.
 */
#include "server/assignment/delivery_trains.h"

#include <stdexcept>

#include "model/common/bounded.h"
#include "model/level/level_helper.h"
#include "model/mine/mine.h"
#include "model/quest_station/quest_station_messages.h"
#include "model/warehouse/warehouse.h"

namespace Tavrin::Lumex {

// Matches the id and the owner only; `PrepareTrain` tests for an active trip itself.
std::shared_ptr<Train> DeliveryTrains::FindOwnedTrain(const Session& session, Id trainId) const {
  return FindOwned(parts.Trains, trainId, session.UserId);
}

DataResult<DeliverySend> DeliveryTrains::PrepareTrain(const Session& session, Id trainId) const {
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
  if (center.HasError()) {
    return Found::Failure(center.Error());
  }
  send.Center = center.Data();
  // Trips that are over are cleared on a copy, because the warehouse or the balance can still
  // refuse the send after this point. The dispatcher index found below belongs to this copy, not
  // to the stored centre.
  send.UpdatedCenter = *send.Center;
  parts.Dispatchers.UpdateAssignments(send.UpdatedCenter);
  send.DispatcherIndex = parts.Dispatchers.TryGetFreeDispatcher(send.UpdatedCenter);
  if (send.DispatcherIndex < 0) {
    return Found::Failure(NoFreeDispatchers(send.UpdatedCenter.Id));
  }
  auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    return Found::Failure(warehouse.Error());
  }
  send.Warehouse = warehouse.Data();
  return Found::Success(std::move(send));
}

DataResult<DeliverySend> DeliveryTrains::Prepare(const Session& session, Id trainId, Id currencyId) const {
  using Found = DataResult<DeliverySend>;
  auto found = PrepareTrain(session, trainId);
  if (found.HasError()) {
    return found;
  }
  DeliverySend send = std::move(found.Data());
  // Only a missing balance record is refused here; how much it holds is weighed later, in
  // `FillFor`.
  send.Balance = parts.Currencies.GetCurrencyByDefinition(session.UserId, currencyId);
  if (!send.Balance) {
    return Found::Failure(QuestStationTexts::NoBalance(currencyId));
  }
  return Found::Success(std::move(send));
}

// Expects a `send` from a successful prepare: the train, star level, centre and dispatcher index
// are used without another test.
DispatchedTrain DeliveryTrains::Dispatch(Context& context, DeliverySend& send, TripDestination destination,
                                         const TripTimes& times, RewardTable load, bool isClaimable,
                                         std::int32_t battlePassPoints, const TransactionCauseAnalyticData& cause) {
  const TripPace pace{.TimeMultiplier = send.StarLevel->GetTimeMultiplier(),
                      .SpeedMultiplier = parts.Settings.GetTrainSpeedMultiplier(context.Session)};
  const CreateAssignmentResult created =
      CreateAssignment(destination, *send.Train, times, pace, std::move(load), isClaimable, parts.Clock.UtcNow());
  DispatchedTrain dispatched{.Trip = *created.Assignment,
                             .BattlePassReward = MakeTransaction(BattlePassPointsCurrencyId, battlePassPoints)};
  // Points are a bonus of the send, not its purpose: with the points balance at its ceiling the train still goes, and
  // the answer says that it earned none, so that the client adds none either.
  if (parts.Stock.Teller().Add(context, {dispatched.BattlePassReward}, &cause).HasError()) {
    dispatched.BattlePassReward.Amount = 0;
  }
  parts.Trains.Save();
  dispatched.Dispatcher = TakeDispatcher(context, send);
  return dispatched;
}

DispatcherAssignmentRequest DeliveryTrains::TakeDispatcher(Context& context, DeliverySend& send) {
  // The index was found in the updated copy, so the copy has to replace the stored centre before
  // the dispatcher is assigned. The copy is moved from, so a `send` serves for one dispatch only.
  const DispatcherAssignmentRequest dispatcher{.DisptacherDefinitionIndex = send.DispatcherIndex,
                                               .TrainId = send.Train->Id};
  *send.Center = std::move(send.UpdatedCenter);
  // The dispatcher was found free in this very center: one that cannot be assigned is a broken contract.
  if (Result assigned = parts.Dispatchers.AssignDispatcher(*send.Center, dispatcher); assigned.HasError()) {
    throw std::logic_error(assigned.Error);
  }
  parts.Statistics.UpdateStatistic(context, send.TrainDefinition->SendTrainStatistic.DefinitionId, 1);
  return dispatcher;
}

std::int32_t DeliveryTrains::FillFor(const DeliverySend& send, TripDestination destination, DeliveryTask& task,
                                     std::int32_t taskAmount) const {
  // This comes before `IncomingAmount` is read, because it books ended trips on the task; the
  // other way round, their units could be counted both as delivered and as incoming.
  const std::int32_t delivered = GetCurrentTaskProgress(task, destination.Entries, parts.Clock.UtcNow());
  const std::int32_t booked = BoundedAdd(delivered, task.IncomingAmount);
  // With a task of 100, 30 delivered and 40 incoming, 30 are still missing; a cargo of 50 and a
  // balance of 20 then give a fill of 20.
  return DeliveryFill(taskAmount, booked, send.StarLevel->Cargo, send.Balance->Amount);
}

DispatchedTrain DeliveryTrains::Send(Context& context, DeliverySend& send, TripDestination destination,
                                     DeliveryTask& task, const TripTimes& times, const DeliveryCargo& load) {
  const DispatchedTrain dispatched =
      Dispatch(context, send, destination, times, MakeCurrencyReward(load.CurrencyId, load.Name, load.Fill), false,
               load.BattlePassPoints, load.Cause);
  IncreaseTaskProgress(task, destination.Entries, send.Train->Id);
  // The train is already dispatched and saved, so nothing can be refused any more. The cap by the
  // balance in `FillFor` is what keeps this subtraction covered.
  SubtractAmount(*send.Balance, load.Fill);
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  // The warehouse gives up the same number of units as the balance: a fill of 20 takes 20 from
  // each.
  ReleaseResources(*send.Warehouse, {MakeTransaction(load.CurrencyId, load.Fill)}, definitionOf);
  parts.Currencies.Save();
  parts.Warehouses.Save();
  return dispatched;
}

Result DeliveryTrains::CanTake(Session& session, const RewardTable& reward) const {
  const auto definitionOf = [&](Id id) { return parts.Definitions.Find<CurrencyDefinition>(id); };
  const std::int64_t units = ResourceUnits(CurrencyGrantOf(reward), definitionOf);
  // A reward without resources needs no room, so it passes before the warehouse is looked up and
  // cannot fail for want of one.
  if (units <= 0) {
    return {};
  }
  auto warehouse = parts.Warehouses.GetWarehouse(session);
  if (warehouse.HasError()) {
    return Result(warehouse.Error());
  }
  // Asked as a trade that gives nothing away and brings in the units, with the player's capacity
  // bonus counted. This only tests; no room is set aside for the reward.
  if (!HasEnoughSpaceForTrade(*warehouse.Data(), 0, units, parts.Warehouses.CapacityBonus(session))) {
    return Result(std::string(NotEnoughSpaceInWarehouse));
  }
  return {};
}

}  // namespace Tavrin::Lumex

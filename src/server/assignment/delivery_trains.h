// The trains that destinations send with a dispatcher: what a send must find before it changes anything, and the
// steps every such send takes (the trip, the battle-pass points, the dispatcher and the train's send statistic). The
// destinations that take deliveries task by task, quest stations and construction sites, also take the units from the
// player's stock (not through the teller, so no spend is counted) and free their room in the warehouse. Each
// destination tests its own records and texts around these steps.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "model/assignment/trip.h"
#include "model/common/definition_set.h"
#include "model/common/game_analytics.h"
#include "model/quest_station/delivery_task.h"
#include "server/assignment/destination_records.h"
#include "server/assignment/early_finish.h"
#include "server/assignment/trip_train.h"
#include "server/currency/currency_teller.h"
#include "server/dispatcher/dispatcher_service.h"
#include "server/session/session.h"
#include "server/settings/debug_settings_service.h"
#include "server/statistics/statistics.h"
#include "server/train/train_repository.h"
#include "server/warehouse/stock.h"

namespace Tavrin::Lumex {

struct DeliveryTrainParts {
  TrainRepository& Trains;
  CurrencyRepository& Currencies;
  const DefinitionSet& Definitions;
  Lumex::Stock& Stock;
  StatisticsCollector& Statistics;
  TrainDispatcherService& Dispatchers;
  DebugSettingsService& Settings;
  WarehouseKeeper& Warehouses;
  IGameAnalytics& Analytics;
  const IClock& Clock;
};

// Everything a send has found, not yet changed.
struct DeliverySend {
  std::shared_ptr<Lumex::Train> Train;
  const TrainDefinition* TrainDefinition = nullptr;
  const StarLevelDefinition* StarLevel = nullptr;
  std::shared_ptr<TrainDispatchingCenter> Center;
  // The centre with the dispatchers of trains back freed, kept apart until the send goes ahead.
  TrainDispatchingCenter UpdatedCenter;
  std::int32_t DispatcherIndex = -1;
  std::shared_ptr<Lumex::Warehouse> Warehouse;
  std::shared_ptr<Currency> Balance;
};

// What the destination adds to a send.
struct DeliveryCargo {
  Id CurrencyId = 0;
  std::int32_t Fill = 0;
  std::int32_t BattlePassPoints = 0;
  TransactionCauseAnalyticData Cause;
  // The name of the cargo's reward info.
  std::string Name;
};

// What a destination that takes deliveries task by task says around a send: the refusal when the units already on
// their way complete the task (answered without a log line), its name, which names the cargo, the source of the send's
// cause ("QuestStation_" and the name), and the battle-pass points that a send of so many units earns.
struct TaskDeliveryWords {
  std::string_view Completed;
  std::string Name;
  std::string CauseSource;
  std::function<std::int32_t(std::int32_t fill)> BattlePassPoints;
};

// A train sent with units for the task in hand at a quest station or a building site: the task, what it asks for, and
// the destination's own words around the send.
struct TaskDelivery {
  Id TrainId = 0;
  TripDestination Destination;
  DeliveryTask& Task;
  std::int32_t Amount = 0;
  Id CurrencyId = 0;
  TripTimes Times;
  TaskDeliveryWords Words;
};

// The delivery of a task whose definition row names the amount, the currency and the trip's times.
template <typename TaskRow>
TaskDelivery DeliveryOfTask(Id trainId, TripDestination destination, DeliveryTask& task, const TaskRow& row,
                            TaskDeliveryWords words) {
  return TaskDelivery{.TrainId = trainId,
                      .Destination = destination,
                      .Task = task,
                      .Amount = row.Amount,
                      .CurrencyId = row.CurrencyDefinitionId.DefinitionId,
                      .Times = row.Times(),
                      .Words = std::move(words)};
}

// What a send booked.
struct DispatchedTrain {
  Assignment Trip;
  DispatcherAssignmentRequest Dispatcher;
  CurrencyTransactionDefinition BattlePassReward;

  // The answer of a task's delivery that carries `fill` units: the trip and what it booked.
  template <typename Answer>
  Answer ToDeliveryAnswer(std::int32_t fill) && {
    Answer result;
    result.Assignment = std::move(Trip);
    result.CurrencyChange = fill;
    result.DispatcherAssignmentRequest = Dispatcher;
    result.BattlePassReward = BattlePassReward;
    return result;
  }
};

// The speed-up of a train's trip to a quest station or a building site, as the destination makes it of the train
// travelling to it and the destination itself: how it is paid, the destination's ad-watch counter and cause, and
// where the trip ends now, which is the moment of the speed-up unless a video takes a set time off it.
struct TripSpeedup {
  TripDestination Trips;
  PaidBy By = PaidBy::Currency;
  Id AdWatchStatistic = 0;
  TransactionCauseAnalyticData Cause;
  // Unset: the trip ends now.
  std::optional<DateTime> Stop;
};

class DeliveryTrains {
 public:
  explicit DeliveryTrains(DeliveryTrainParts parts) : parts(parts) {}

  const DeliveryTrainParts& Parts() const { return parts; }

  // The player's train, free, its star level, a free dispatcher of the current centre and the warehouse; the first
  // of them missing is the refusal.
  DataResult<DeliverySend> PrepareTrain(const Session& session, Id trainId) const;
  // As `PrepareTrain`, and the player's balance of the currency to carry.
  DataResult<DeliverySend> Prepare(const Session& session, Id trainId, Id currencyId) const;

  // The player's train, and it must be travelling now.
  std::shared_ptr<Lumex::Train> FindOwnedTrain(const Session& session, Id trainId) const;

  // Sends the train as every destination does: the trip at the destination with its load, the battle-pass points,
  // the dispatcher and the train's send statistic. Saves the trains; the destination saves the rest.
  DispatchedTrain Dispatch(Context& context, DeliverySend& send, TripDestination destination, const TripTimes& times,
                           RewardTable load, bool isClaimable, std::int32_t battlePassPoints,
                           const TransactionCauseAnalyticData& cause);

  // The free dispatcher that the send found, assigned to its train in the current centre, and the train's send
  // statistic counted: the last steps of every send, once the trip is made and saved.
  DispatcherAssignmentRequest TakeDispatcher(Context& context, DeliverySend& send);

  // What a delivery train will carry for the task, once the trips that have ended are booked as delivered: the units
  // still missing beyond those delivered and incoming, at most its cargo and the player's balance.
  std::int32_t FillFor(const DeliverySend& send, TripDestination destination, DeliveryTask& task,
                       std::int32_t taskAmount) const;

  // Sends a delivery train: `Dispatch`, with the units counted as incoming on the task, taken from the balance
  // and out of the warehouse's booked room, the battle-pass points, the dispatcher and the train's send statistic.
  // Saves the currencies, trains and warehouse; the destination saves its own table.
  DispatchedTrain Send(Context& context, DeliverySend& send, TripDestination destination, DeliveryTask& task,
                       const TripTimes& times, const DeliveryCargo& load);

  // The one "CreateAssignment" of the destinations that take deliveries task by task, from the destination's own
  // lookup to its answer: the lookup's refusal, the task not already covered by the units on their way, then
  // `Prepare`, `FillFor` and `Send`. A refusal is logged under the action; once sent, `save` saves the destination's
  // table and `sent`, with the train and its definition filled in, goes to analytics.
  template <typename Answer, typename Located, typename Event>
  Answer CreateTaskAssignment(Context& context, const DataResult<Located>& located,
                              const std::function<TaskDelivery(const Located&)>& deliveryOf, const Logger& logger,
                              Event sent, const std::function<void()>& save) {
    constexpr std::string_view Action = "CreateAssignment";
    if (located.HasError()) {
      return Refuse<Answer>(logger, Action, located.Error());
    }
    const TaskDelivery delivery = deliveryOf(located.Data());
    if (delivery.Task.IncomingAmount >= delivery.Amount) {
      return Answer(std::string(delivery.Words.Completed));
    }
    auto found = Prepare(context.Session, delivery.TrainId, delivery.CurrencyId);
    if (found.HasError()) {
      return Refuse<Answer>(logger, Action, found.Error());
    }
    DeliverySend& send = found.Data();
    // Everything holds: from here on the send changes the records.
    const std::int32_t fill = FillFor(send, delivery.Destination, delivery.Task, delivery.Amount);
    const DeliveryCargo load{.CurrencyId = delivery.CurrencyId,
                             .Fill = fill,
                             .BattlePassPoints = delivery.Words.BattlePassPoints(fill),
                             .Cause = MakeCause("SendTrain", delivery.Words.CauseSource),
                             .Name = delivery.Words.Name};
    DispatchedTrain dispatched = Send(context, send, delivery.Destination, delivery.Task, delivery.Times, load);
    save();
    sent.TrainId = send.Train->Id;
    sent.TrainDefinitionId = send.TrainDefinition->Id;
    parts.Analytics.Send(std::move(sent));
    return std::move(dispatched).ToDeliveryAnswer<Answer>(fill);
  }

  // The one "Speedup" of the destinations that take deliveries task by task, from the player's train to the answer:
  // the train on its trip to the destination, as `FindTripTrain` finds it with `asked` (whose moment is now) and
  // `locate`, then the dispatching centre, then the price of the time left to the end that `speedupOf` gives of the
  // train and its destination, which the player must afford; then the payment or the video's count, the trip's new
  // end, `save` for the destination's table and the trains saved, and the train's dispatcher freed if its trip is
  // over now. A refusal is logged under the action, unless `asked` says otherwise of an ended trip.
  template <typename Answer, typename Locate, typename SpeedupOf>
  Answer SpeedUpTrip(Context& context, TripTrainAsked asked, Locate&& locate, SpeedupOf&& speedupOf,
                     const Logger& logger, const std::function<void()>& save) {
    constexpr std::string_view Action = "Speedup";
    const DateTime now = parts.Clock.UtcNow();
    asked.Now = now;
    auto found = FindTripTrain<Answer>(parts.Trains, parts.Definitions, context.Session, asked,
                                       std::forward<Locate>(locate), logger, Action);
    if (auto* refusal = std::get_if<Answer>(&found)) {
      return std::move(*refusal);
    }
    const auto& [trainHeld, located] = std::get<1>(found);
    const TripSpeedup speedup = speedupOf(*trainHeld, located);
    auto center = parts.Dispatchers.GetCurrentDispatchingCenter(context.Session);
    if (center.HasError()) {
      return Refuse<Answer>(logger, Action, center.Error());
    }
    Lumex::Train& train = *trainHeld;
    const auto [price, finish] =
        PriceSpeedup(speedup.By, (train.AssigneeData->TimerData.StopJourneyTime - now).TotalSeconds(),
                     speedup.AdWatchStatistic, speedup.Cause);
    if (Result check = CheckEarlyFinish(parts.Stock, context.Session, finish); check.HasError()) {
      return Refuse<Answer>(logger, Action, check.Error);
    }

    ApplyEarlyFinish(context, parts.Stock, parts.Statistics, finish);
    const DateTime stop = speedup.Stop.value_or(now);
    MoveStopTime(speedup.Trips, train, stop);
    save();
    parts.Trains.Save();
    Answer result;
    result.DispatcherReleaseRequest = {.TrainId = train.Id};
    const bool over = stop <= now;
    if constexpr (requires { result.ShouldReleaseDispatcher; }) {
      result.ShouldReleaseDispatcher = over;
    }
    if (over) {
      // A train whose dispatcher was freed already has nothing to release.
      static_cast<void>(parts.Dispatchers.ReleaseDispatcher(*center.Data(), result.DispatcherReleaseRequest));
    }
    result.Train = trainHeld;
    result.SpeedupPrice = price;
    return result;
  }

  // Whether the warehouse can take the resources of a rolled reward, as the distributor will ask.
  Result CanTake(Session& session, const RewardTable& reward) const;

 private:
  DeliveryTrainParts parts;
};

}  // namespace Tavrin::Lumex

/*
 * Books a delivery train's send and speed-up on the client's copies. The price test runs before
 * the request, and the two mirrors run on its answer. They write straight through what they are
 * given, the stock, the train cache, the destination's entries and its task, so the caller gets
 * nothing back to store.
 */
#include "client/quest_station/delivery_mirror.h"

namespace Tavrin::Lumex {

Result CheckDeliverySpeedup(ClientStock& stock, const Train& train, bool video, DateTime now) {
  if (video || !train.AssigneeData) {
    // An empty Result lets the speed-up pass: without assignee data there is no timer to price.
    return {};
  }
  return stock.HasEnough(SpeedupCost(GetSpeedupPrice(train.AssigneeData->TimerData, now)));
}

void MirrorDeliverySend(ClientStock& stock, TrainCache& trains, TripDestination destination, DeliveryTask& task,
                        Id currencyId, const AnsweredSend& answer, DateTime now) {
  trains.FreeArrivedDispatchers(now);
  // Called for what it books on the task; it runs before the new trip joins the entries, so that
  // only earlier trips are settled here.
  GetCurrentTaskProgress(task, destination.Entries, now);
  stock.Balances().ProceedIncome({answer.BattlePassReward});
  // The server took the units from the balance and freed their room, for a resource.
  stock.Paid({MakeTransaction(currencyId, answer.CurrencyChange)});
  trains.AssignDispatcher(answer.Dispatcher);
  if (!answer.Trip) {
    return;
  }
  // Entries are keyed by train, so an older entry of the same train is replaced, not kept beside
  // the new one.
  destination.Entries.insert_or_assign(answer.Trip->TrainId, *answer.Trip);
  IncreaseTaskProgress(task, destination.Entries, answer.Trip->TrainId);
  if (Train* train = trains.Find(answer.Trip->TrainId)) {
    train->AssigneeData = AssigneeData{.DestinationType = std::string(destination.DestinationType),
                                       .DestinationId = destination.DestinationId,
                                       .IsClaimable = false,
                                       .TimerData = answer.Trip->TimerData};
    train->PreviousAssigneeData.reset();
  }
}

void MirrorDeliverySpeedup(ClientStock& stock, TrainCache& trains, TripDestination destination, const Train& answered,
                           bool releaseDispatcher, const SpeedupResult& price) {
  Train* train = trains.Find(answered.Id);
  if (train != nullptr && answered.AssigneeData) {
    MoveStopTime(destination, *train, answered.AssigneeData->TimerData.StopJourneyTime);
  }
  if (releaseDispatcher) {
    trains.ReleaseDispatcher({.TrainId = answered.Id});
  }
  stock.Paid(SpeedupCost(price));
}

}  // namespace Tavrin::Lumex

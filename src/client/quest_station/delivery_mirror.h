// The client's side of the trains of delivery destinations, quest stations and construction sites: the tests before a
// send or a speed-up, and the mirror of their answers, moved exactly as the server moved them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "client/train/train_cache.h"
#include "client/warehouse/client_stock.h"
#include "model/assignment/trip.h"
#include "model/common/text_with.h"
#include "model/quest_station/delivery_task.h"

namespace Tavrin::Lumex {

// What a send's answer says, whatever its destination.
struct AnsweredSend {
  const std::optional<Assignment>& Trip;
  std::int32_t CurrencyChange = 0;
  const DispatcherAssignmentRequest& Dispatcher;
  const CurrencyTransactionDefinition& BattlePassReward;
};

// The price test of a paid speed-up of the train's trip; a video is not tested.
Result CheckDeliverySpeedup(ClientStock& stock, const Train& train, bool video, DateTime now);

// The tests before a speed-up of the train's trip: the train, the price of a paid one, and the destination it travels
// to among those loaded (`notLoaded` says which is not); the first that fails is the refusal.
template <typename Destinations>
Result CheckDeliverySpeedup(ClientStock& stock, TrainCache& trains, const Destinations& loaded, Id trainId, bool video,
                            DateTime now, TextWith<Id> notLoaded) {
  const Train* train = trains.Find(trainId);
  if (train == nullptr) {
    return Result(std::string(TrainDoesNotExist));
  }
  if (Result price = CheckDeliverySpeedup(stock, *train, video, now); price.HasError()) {
    return price;
  }
  const Id destinationId = train->AssigneeData ? train->AssigneeData->DestinationId : 0;
  if (!loaded.contains(destinationId)) {
    return Result(notLoaded(destinationId));
  }
  return {};
}

// What a delivery destination answers where a send is refused: the destination is not loaded, or the units on their
// way cover its task already.
struct DeliverySendRefusals {
  std::string_view NotLoaded;
  std::string_view Covered;
};

// The tests before a send: the train free, the destination loaded, and the task in hand, if it has one, not covered
// already by the units on their way; the first that fails is the refusal. `lacking` answers how many units the
// destination's task lacks beyond those on their way, or none without a task.
template <typename Destination, typename Lacking>
Result CheckDeliverySend(TrainCache& trains, Id trainId, DateTime now, const Destination* destination,
                         DeliverySendRefusals refusals, Lacking&& lacking) {
  if (Result train = trains.CheckAvailable(trainId, now); train.HasError()) {
    return train;
  }
  if (destination == nullptr) {
    return Result(std::string(refusals.NotLoaded));
  }
  if (const std::optional<std::int32_t> units = lacking(*destination); units && *units <= 0) {
    return Result(std::string(refusals.Covered));
  }
  return {};
}

// After a send: the arrived trips booked as the server booked them, the new trip counted as incoming, its units paid
// out of the balance and the warehouse's booked room, the battle-pass points, the dispatcher and the train's trip.
void MirrorDeliverySend(ClientStock& stock, TrainCache& trains, TripDestination destination, DeliveryTask& task,
                        Id currencyId, const AnsweredSend& answer, DateTime now);

// After a speed-up: the answered finish in both copies of the timer, the dispatcher freed when the trip is over, and
// the price paid.
void MirrorDeliverySpeedup(ClientStock& stock, TrainCache& trains, TripDestination destination, const Train& answered,
                           bool releaseDispatcher, const SpeedupResult& price);

}  // namespace Tavrin::Lumex

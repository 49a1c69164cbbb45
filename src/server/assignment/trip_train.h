// The opening of an action on a train's trip (its claim, its speed-up): the player's train, on a trip to a destination
// of the action's kind that is under way or waits to be claimed, and that destination. Each destination says in its
// own words that the trip has ended or goes elsewhere, and finds the destination by its own lookup.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>

#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "model/assignment/trip.h"
#include "model/common/definition_set.h"
#include "server/assignment/destination_records.h"
#include "server/session/session.h"
#include "server/train/train_repository.h"

namespace Tavrin::Lumex {

// Whether a refusal is logged under the action, besides being answered.
enum class RefusalLog { Silent, Logged };

// What the train of an action on its trip must be, and the destination's words where it is not.
struct TripTrainAsked {
  Id TrainId = 0;
  // The destination type that the trip must go to ("Construction").
  std::string_view Kind;
  DateTime Now;
  // A trip that has ended, in words that may name the train. Most destinations answer it without a log line.
  std::function<std::string(std::string_view trainName)> Ended;
  RefusalLog EndedLog = RefusalLog::Silent;
  // A trip to another kind of destination, by the train's id.
  std::function<std::string(Id trainId)> OtherKind;
};

template <typename Located>
struct TripTrain {
  std::shared_ptr<Lumex::Train> Train;
  Located Destination;
};

// A refusal of the opening, and whether the action that answers it logs it.
struct TripTrainRefusal {
  std::string Error;
  RefusalLog Log = RefusalLog::Logged;
};

// `locate` finds the destination by its id as a `DataResult`. The answer is the first refusal, which logs nothing
// itself, or the train with its destination. A missing train is `TrainCantBeFound`.
template <typename Locate,
          typename Located = std::remove_cvref_t<decltype(std::declval<std::invoke_result_t<Locate, Id>>().Data())>>
std::variant<TripTrainRefusal, TripTrain<Located>> LookUpTripTrain(const TrainRepository& trains,
                                                                   const DefinitionSet& definitions,
                                                                   const Session& session, const TripTrainAsked& asked,
                                                                   Locate&& locate) {
  auto train = FindOwned(trains, asked.TrainId, session.UserId);
  if (!train) {
    return TripTrainRefusal{.Error = TrainCantBeFound(asked.TrainId)};
  }
  if (!train->HasActiveAssignment(asked.Now)) {
    const TrainDefinition* trainDefinition = definitions.Find(train->Definition);
    return TripTrainRefusal{.Error = asked.Ended(trainDefinition ? trainDefinition->Name : ""), .Log = asked.EndedLog};
  }
  if (train->AssigneeData->DestinationType != asked.Kind) {
    return TripTrainRefusal{.Error = asked.OtherKind(train->Id)};
  }
  auto located = locate(train->AssigneeData->DestinationId);
  if (located.HasError()) {
    return TripTrainRefusal{.Error = located.Error()};
  }
  return TripTrain<Located>{.Train = std::move(train), .Destination = std::move(located.Data())};
}

// The same, with the refusal as the action's answer, logged under the action as `Refuse` logs it unless the trip's
// words say otherwise.
template <typename Answer, typename Locate,
          typename Located = std::remove_cvref_t<decltype(std::declval<std::invoke_result_t<Locate, Id>>().Data())>>
std::variant<Answer, TripTrain<Located>> FindTripTrain(const TrainRepository& trains, const DefinitionSet& definitions,
                                                       const Session& session, const TripTrainAsked& asked,
                                                       Locate&& locate, const Logger& logger, std::string_view action) {
  auto found = LookUpTripTrain(trains, definitions, session, asked, std::forward<Locate>(locate));
  if (auto* refusal = std::get_if<TripTrainRefusal>(&found)) {
    if (refusal->Log == RefusalLog::Logged) {
      return Refuse<Answer>(logger, action, std::move(refusal->Error));
    }
    return Answer(std::move(refusal->Error));
  }
  return std::get<TripTrain<Located>>(std::move(found));
}

}  // namespace Tavrin::Lumex

// The steps that every destination kind takes to send, check, finish early and release a train's trip. Each service
// calls them in its own order with its own texts; none of them saves, logs or looks at anything but its arguments.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"
#include "base/types/id.h"
#include "framework/protocol/records.h"
#include "model/assignment/assignment.h"
#include "model/common/text_with.h"
#include "model/currency/currency.h"
#include "model/dispatcher/dispatching_center.h"
#include "model/train/train.h"

namespace Tavrin::Lumex {

// A destination seen by the trip steps: its id, its kind and its trips.
struct TripDestination {
  Id DestinationId = 0;
  std::string_view DestinationType;
  Assignments& Entries;
};

template <typename Destination>
TripDestination TripsOf(Destination& destination) {
  return {destination.Id, Destination::DestinationType, destination.Assignment};
}

struct [[nodiscard]] CreateAssignmentResult : Result {
  std::optional<Lumex::Assignment> Assignment;

  using Result::Result;
  explicit CreateAssignmentResult(Lumex::Assignment created) : Assignment(std::move(created)) {}
};
BOOST_DESCRIBE_STRUCT(CreateAssignmentResult, (Result), (Assignment))

// The base of every claim and speed-up answer.
struct [[nodiscard]] ClaimAssignmentResult : Result {
  Lumex::RewardTable RewardTable;
  Id TrainId = 0;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(ClaimAssignmentResult, (Result), (RewardTable, TrainId))

// The base of the answer of a claim of every finished trip at one destination whose trains held a dispatcher: the
// trains claimed and the dispatchers they free. The destination follows, under its kind's own name.
struct [[nodiscard]] ClaimAllTripsResult : ClaimAssignmentResult {
  std::vector<std::shared_ptr<Lumex::Train>> Trains;
  std::vector<DispatcherReleaseRequest> DispatcherReleaseRequests;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(ClaimAllTripsResult, (ClaimAssignmentResult), (Trains, DispatcherReleaseRequests))

// The answer of a send that loads the player's resources onto the train: to a quest station or a building site.
struct [[nodiscard]] DeliveryCreateAssignmentResult : Result {
  std::optional<Lumex::Assignment> Assignment;
  // Units taken from the player and loaded.
  std::int32_t CurrencyChange = 0;
  Lumex::DispatcherAssignmentRequest DispatcherAssignmentRequest;
  CurrencyTransactionDefinition BattlePassReward;

  using Result::Result;
};
BOOST_DESCRIBE_STRUCT(DeliveryCreateAssignmentResult, (Result),
                      (Assignment, CurrencyChange, DispatcherAssignmentRequest, BattlePassReward))

// A speed-up of a delivery's trip.
struct DeliverySpeedupRequest {
  Id TrainId = 0;
  // The player watched a rewarded video instead of paying.
  bool SeenVideo = false;
};
BOOST_DESCRIBE_STRUCT(DeliverySpeedupRequest, (), (TrainId, SeenVideo))

// The answer of a delivery's speed-up: the train, which has arrived now.
struct [[nodiscard]] DeliverySpeedupResult : ClaimAssignmentResult {
  std::shared_ptr<Lumex::Train> Train;
  // Empty after a video.
  SpeedupResult SpeedupPrice;
  Lumex::DispatcherReleaseRequest DispatcherReleaseRequest;

  using ClaimAssignmentResult::ClaimAssignmentResult;
};
BOOST_DESCRIBE_STRUCT(DeliverySpeedupResult, (ClaimAssignmentResult), (Train, SpeedupPrice, DispatcherReleaseRequest))

inline constexpr TextWith<Id> TrainAlreadyAssigned{"Train with id {} is already assigned"};
inline constexpr TextWith<Id> TrainCantBeFound{"Train with id {} cant be found"};
inline constexpr TextWith<Id> TrainNotAssigned{"Train with id {} is not assigned"};
inline constexpr TextWith<Id> DestinationStillAssigned{"Destination with id {} is still assigned"};
inline constexpr TextWith<Id> NoFreeDispatchers{"No free dispatchers left in dispatching center with id {}"};
inline constexpr TextWith<Id> NoAssigneeData{"Train with id {} could not find assignee data"};
// A quest, at a station or of a live event, whose train has not yet come to the end of its route.
inline constexpr std::string_view QuestCompletedAfterRoute = "Quest will be completed after train end route";

// How a trip is scaled: by the train's star level, and by the tester's speed-up, which must be positive.
struct TripPace {
  float TimeMultiplier = 1;
  float SpeedMultiplier = 1;
};

// The timer of a trip that starts now.
AssignmentTimerData TimeTrip(const TripTimes& times, TripPace pace, DateTime now);

// Refuses a train that is still out, or back and not claimed. On success the destination holds the new trip under the
// train's id and the train points at it; `PreviousAssigneeData` is cleared.
CreateAssignmentResult CreateAssignment(TripDestination destination, Train& train, const TripTimes& times,
                                        TripPace pace, RewardTable reward, bool isClaimable, DateTime now);

// What a claim without speed-up asks first: refuses a trip still running at this destination, or a train that is not
// assigned at all.
Result PreReleaseAssignmentCheck(TripDestination destination, const Train& train, DateTime now);

// Drops the destination's entry for the train, if any, and keeps the train's trip as its previous one.
void ReleaseAssignment(TripDestination destination, Train& train);

// A finish moved by a speed-up, written into both copies of the timer.
void MoveStopTime(TripDestination destination, Train& train, DateTime stop);

// The destination entry of the train's current trip, when the train's trip is at a destination of this kind and id.
Assignment* FindTripOf(TripDestination destination, const Train& train);

}  // namespace Tavrin::Lumex

/*
 * Keeps each trip in two copies, the destination's entry under the train's id and the train's own
 * assignee data, and changes them together. Creation gives both the same timer, a moved finish is
 * written to both, and release erases the entry and turns the train's copy into its previous one.
 * Release tests nothing itself, so a claim without speed-up runs the check first.
 */
#include "model/assignment/trip.h"

#include <cmath>

namespace Tavrin::Lumex {

AssignmentTimerData TimeTrip(const TripTimes& times, TripPace pace, DateTime now) {
  // 600 seconds at a time multiplier of 0.5 and a speed of 2 become 150.
  const auto scale = [&](float seconds) { return seconds * pace.TimeMultiplier / pace.SpeedMultiplier; };
  const float tripSeconds = scale(times.SumTime);
  // Whole milliseconds, halves away from zero.
  const double milliseconds = std::round(static_cast<double>(tripSeconds) * 1000.0);
  return {
      .StartJourneyTime = now,
      .StopJourneyTime = now + TimeSpan::FromMilliseconds(milliseconds),
      .OnRailsTime = scale(times.OnRailsTime),
      .StopDestinationTime = scale(times.StopDestinationTime()),
  };
}

CreateAssignmentResult CreateAssignment(TripDestination destination, Train& train, const TripTimes& times,
                                        TripPace pace, RewardTable reward, bool isClaimable, DateTime now) {
  if (train.HasActiveAssignment(now)) {
    return CreateAssignmentResult(TrainAlreadyAssigned(train.Id));
  }
  const AssignmentTimerData timer = TimeTrip(times, pace, now);
  Assignment trip{
      .TrainId = train.Id,
      .RewardTable = std::move(reward),
      .TimerData = timer,
      .IsClaimable = isClaimable,
  };
  // The entry is a copy, since the trip itself is moved into the answer below. An entry left under
  // this id is replaced.
  destination.Entries.insert_or_assign(train.Id, trip);
  train.AssigneeData = AssigneeData{
      .DestinationType = std::string(destination.DestinationType),
      .DestinationId = destination.DestinationId,
      .IsClaimable = isClaimable,
      .TimerData = timer,
  };
  train.PreviousAssigneeData.reset();
  return CreateAssignmentResult(std::move(trip));
}

Result PreReleaseAssignmentCheck(TripDestination destination, const Train& train, DateTime now) {
  if (const Assignment* entry = destination.Entries.Find(train.Id);
      entry != nullptr && !entry->HasAssignmentEnded(now)) {
    return Result(DestinationStillAssigned(destination.DestinationId));
  }
  if (!train.HasActiveAssignment(now)) {
    return Result(TrainNotAssigned(train.Id));
  }
  return {};
}

void ReleaseAssignment(TripDestination destination, Train& train) {
  destination.Entries.erase(train.Id);
  // Copied before the reset, or the finished trip would be lost.
  train.PreviousAssigneeData = train.AssigneeData;
  train.AssigneeData.reset();
}

void MoveStopTime(TripDestination destination, Train& train, DateTime stop) {
  if (Assignment* entry = destination.Entries.Find(train.Id)) {
    entry->TimerData.StopJourneyTime = stop;
  }
  if (train.AssigneeData) {
    train.AssigneeData->TimerData.StopJourneyTime = stop;
  }
}

Assignment* FindTripOf(TripDestination destination, const Train& train) {
  // Entries are keyed by train id alone, so kind and id are compared first. A missing entry also
  // gives null.
  if (!train.AssigneeData || train.AssigneeData->DestinationType != destination.DestinationType ||
      train.AssigneeData->DestinationId != destination.DestinationId) {
    return nullptr;
  }
  return destination.Entries.Find(train.Id);
}

}  // namespace Tavrin::Lumex

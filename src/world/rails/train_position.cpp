/*
 * Turns a trip's timer and the present time into a place along the train's route, so the same
 * inputs give the same place whatever the train did before. StretchAt cuts the timetable into
 * stretches, TripDistance finds the point within one, and AdjustTrain puts the locomotive there.
 * GetTrainStatus has a separate part: it tells AdjustTrain whether the trip is over and which way
 * the train is heading. Regaining focus and resuming from a pause both lead to AdjustTrain.
 */
#include "world/rails/train_position.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

TrainStatus GetTrainStatus(double elapsedSeconds, const AssignmentTimerData& timer) {
  const double onRails = timer.OnRailsTime;
  const double atDestination = timer.StopDestinationTime;
  // The tests run from the latest phase back, so each needs just its lower bound. With 60 seconds
  // on rails and a stay of 30, the ride is over from 150, the way home covers what is past 90, and
  // the stay what is past 60.
  if (elapsedSeconds >= 2 * onRails + atDestination) {
    return TrainStatus::EndRide;
  }
  if (elapsedSeconds > onRails + atDestination) {
    return TrainStatus::OnWayToHQ;
  }
  if (elapsedSeconds > onRails) {
    return TrainStatus::InDestination;
  }
  return TrainStatus::OnWayToDestination;
}

float GetTrainTravelSeconds(TrainStatus status, const AssignmentTimerData& timer, double elapsedSeconds) {
  switch (status) {
    case TrainStatus::OnWayToDestination:
      return static_cast<float>(elapsedSeconds);
    case TrainStatus::OnWayToHQ:
      return static_cast<float>(elapsedSeconds - timer.StopDestinationTime - timer.OnRailsTime);
    case TrainStatus::InDestination:
    case TrainStatus::EndRide:
      return 0;
  }
  return 0;
}

float TripStretch::Pace() const {
  const double seconds = (To - From).TotalSeconds();
  return seconds > 0 ? static_cast<float>((End - Start) / seconds) : 0.0f;
}

TripStretch StretchAt(const AssignmentTimerData& timer, DateTime now, const TripCourse& course) {
  const DateTime start = timer.StartJourneyTime;
  const DateTime arrived = start + TimeSpan::FromSeconds(timer.OnRailsTime);
  const DateTime left = arrived + TimeSpan::FromSeconds(timer.StopDestinationTime);
  if (now < arrived) {
    return {.From = start, .To = arrived, .Start = course.Standing, .End = course.AtDestination()};
  }
  if (now >= left) {
    return {.From = left,
            .To = left + TimeSpan::FromSeconds(timer.OnRailsTime),
            .Start = course.LeavingDestination(),
            .End = course.Home};
  }
  const float loop = course.Legs.Loop;
  if (loop >= SlowestPace * timer.StopDestinationTime) {
    return {.From = arrived, .To = left, .Start = course.AtDestination(), .End = course.LeavingDestination()};
  }
  // The stay is longer than the loop needs at SlowestPace. With a loop of 20 and a stay of 60
  // seconds, halfWay is 10 seconds: the train moves for 10, stands in the middle for 40 and moves
  // for the last 10. The test above guarantees that the two moving halves fit into the stay.
  const float middle = course.AtDestination() + loop / 2;
  const TimeSpan halfWay = TimeSpan::FromSeconds(loop / 2 / SlowestPace);
  if (now < arrived + halfWay) {
    return {.From = arrived, .To = arrived + halfWay, .Start = course.AtDestination(), .End = middle};
  }
  if (now < left - halfWay) {
    return {.From = arrived + halfWay, .To = left - halfWay, .Start = middle, .End = middle};
  }
  return {.From = left - halfWay, .To = left, .Start = middle, .End = course.LeavingDestination()};
}

float TripDistance(const AssignmentTimerData& timer, DateTime now, const TripCourse& course) {
  const TripStretch stretch = StretchAt(timer, now, course);
  const double whole = (stretch.To - stretch.From).TotalSeconds();
  // The clamp holds a moment before the trip at its first place and one after it at its last. A
  // stretch of no time counts as finished, which also avoids dividing by zero.
  const double share = whole > 0 ? std::clamp((now - stretch.From).TotalSeconds() / whole, 0.0, 1.0) : 1.0;
  return stretch.Start + (stretch.End - stretch.Start) * static_cast<float>(share);
}

void TrainPositionAdjuster::AdjustTrain() {
  auto* engine = Object().Get<LocomotiveBehaviour>();
  if (!Clock || !Timer || !engine) {
    return;
  }
  const DateTime now = Clock->UtcNow();
  const TrainStatus status = GetTrainStatus((now - Timer->StartJourneyTime).TotalSeconds(), *Timer);
  if (status == TrainStatus::EndRide) {
    if (RemoveLocomotiveAction) {
      RemoveLocomotiveAction();
    }
    return;
  }
  Locomotive& locomotive = engine->Engine;
  const float length = locomotive.CurrentRoute().Length();
  // The length divides below, so a route without any cannot be used.
  if (length <= 0) {
    return;
  }
  // Home may lie past the route's end: on a route of 250, a distance of 260 wraps to 10. Negative
  // distances are raised to 0 first because fmod keeps their sign.
  const float distance = std::fmod(std::max(TripDistance(*Timer, now, Course), 0.0f), length);
  // Off the splines it was on, and onto the one it is put on.
  locomotive.UnlistEverywhere();
  locomotive.PlaceAt(distance / length);
  Spline* on = locomotive.CurrentSpline();
  if (on != nullptr && std::ranges::find(locomotive.ListedOn(), on) == locomotive.ListedOn().end()) {
    locomotive.ListOn(*on);
  }
  // On the way out the stop of the rail it left lies behind it; from the destination on, the stop of the rail it
  // comes home to lies ahead.
  locomotive.CanHitStartingStopStation = status != TrainStatus::OnWayToDestination;
}

void TrainPositionAdjuster::OnFocus(bool focused) {
  if (focused) {
    AdjustTrain();
  }
}

void TrainPositionAdjuster::OnPause(bool paused) {
  if (!paused) {
    AdjustTrain();
  }
}

}  // namespace Tavrin::Lumex

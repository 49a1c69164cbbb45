#include "world/rails/train_position.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {

TrainStatus GetTrainStatus(double elapsedSeconds, const AssignmentTimerData& timer) {
  const double onRails = timer.OnRailsTime;
  const double atDestination = timer.StopDestinationTime;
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

double GetTrainTravelSeconds(TrainStatus status, const AssignmentTimerData& timer, double elapsedSeconds) {
  return status == TrainStatus::OnWayToHQ ? elapsedSeconds - timer.StopDestinationTime - timer.OnRailsTime
                                          : elapsedSeconds;
}

float TripDistance(const AssignmentTimerData& timer, DateTime now, const TripCourse& course) {
  const double elapsed = (now - timer.StartJourneyTime).TotalSeconds();
  const TrainStatus status = GetTrainStatus(elapsed, timer);
  const auto share = [](double part, double whole) {
    return whole > 0 ? static_cast<float>(std::clamp(part / whole, 0.0, 1.0)) : 1.0f;
  };
  const double travelled = GetTrainTravelSeconds(status, timer, elapsed);
  switch (status) {
    case TrainStatus::OnWayToDestination:
      return course.Standing + (course.AtDestination() - course.Standing) * share(travelled, timer.OnRailsTime);
    case TrainStatus::InDestination:
      return course.AtDestination() + course.Legs.Loop * share(elapsed - timer.OnRailsTime, timer.StopDestinationTime);
    case TrainStatus::OnWayToHQ:
      return course.LeavingDestination() +
             (course.Home - course.LeavingDestination()) * share(travelled, timer.OnRailsTime);
    case TrainStatus::EndRide:
      break;
  }
  return course.Home;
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
  if (length <= 0) {
    return;
  }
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

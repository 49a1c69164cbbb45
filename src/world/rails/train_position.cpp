#include "world/rails/train_position.h"

#include <algorithm>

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

float TripDistance(const AssignmentTimerData& timer, DateTime now, float railLength, float startPoint,
                   const TripLegs& legs) {
  const double elapsed = (now - timer.StartJourneyTime).TotalSeconds();
  const TrainStatus status = GetTrainStatus(elapsed, timer);
  const auto share = [&] {
    const double travelled = GetTrainTravelSeconds(status, timer, elapsed);
    return timer.OnRailsTime > 0 ? static_cast<float>(std::clamp(travelled / timer.OnRailsTime, 0.0, 1.0)) : 1.0f;
  };
  const float standing = railLength * std::clamp(startPoint, 0.0f, 1.0f);
  const float arrived = railLength + legs.Out;
  switch (status) {
    case TrainStatus::OnWayToDestination:
      return standing + (arrived - standing) * share();
    case TrainStatus::InDestination:
      return arrived + legs.Loop / 2;
    case TrainStatus::OnWayToHQ:
      return arrived + legs.Loop + legs.Back * share();
    case TrainStatus::EndRide:
      break;
  }
  return arrived + legs.Loop + legs.Back;
}

void TrainPositionAdjuster::AdjustTrain() {
  auto* engine = Object().Get<LocomotiveBehaviour>();
  if (!Clock || !engine) {
    return;
  }
  const DateTime now = Clock->UtcNow();
  const double elapsed = (now - Timer.StartJourneyTime).TotalSeconds();
  if (GetTrainStatus(elapsed, Timer) == TrainStatus::EndRide) {
    if (RemoveLocomotiveAction) {
      RemoveLocomotiveAction();
    }
    return;
  }
  const float length = engine->Engine.CurrentRoute().Length();
  if (length > 0) {
    engine->Engine.PlaceAt(TripDistance(Timer, now, RailLength, StartPoint, Legs) / length);
  }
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

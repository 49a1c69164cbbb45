// The pace of a train's trip: the speed that brings it to each stretch of its timetable on time, and home just after
// the trip's end.
#include <algorithm>

#include "world/trains/train_manager.h"

namespace Tavrin::Lumex {

namespace {

// A paced train does not run away when it has fallen far behind.
constexpr float FastestPace = 250;
constexpr float PacedBrakingDistance = 10;
// The least time the pace counts with, which a train that is late or due is given to reach where it should be.
constexpr double MinimumPacedSeconds = 0.1;
// Home a little after the trip's end, never before it.
const TimeSpan HomeAfterTheEnd = TimeSpan::FromSeconds(0.3);

}  // namespace

void TrainManager::EndPace(TrainBinding& binding) {
  if (binding.Adjuster != nullptr) {
    binding.Adjuster->Timer.reset();
  }
  if (binding.Pace && binding.Pace->Course) {
    binding.Engine().TopSpeed = static_cast<float>(facts.StarLevel(binding.TrainModel).Speed);
    binding.Engine().AccelerationRate = binding.Pace->AccelerationRate;
    binding.Engine().BrakingDeceleration = binding.Pace->BrakingDeceleration;
  }
  binding.Pace.reset();
}

// Each stretch of the trip's timetable gets the speed that brings the train to the stretch's end at its time: out for
// OnRailsTime, round the destination's loop while it stays there, and back onto its rail just after the trip's end,
// when its rail's stop holds it for good; a train that came in before would only go round once more.
void TrainManager::PaceTrip(TrainBinding& binding, DateTime now) {
  std::optional<TrainBinding::TripPace>& pace = binding.Pace;
  if (!pace || !pace->Course) {
    return;
  }
  Locomotive& engine = binding.Engine();
  const AssignmentTimerData& timer = pace->Timer;
  const TripCourse& course = *pace->Course;
  const DateTime left = timer.StartJourneyTime + TimeSpan::FromSeconds(timer.OnRailsTime) +
                        TimeSpan::FromSeconds(timer.StopDestinationTime);
  // Home: the rest is the train's own.
  if (binding.State != TrainState::EnRoute || (now >= left && engine.StoppedAt() != nullptr)) {
    EndPace(binding);
    return;
  }
  const TripStretch stretch = StretchAt(timer, now, course);
  float at = engine.DistanceOnRoute();
  DateTime by = stretch.To;
  if (now >= left) {
    by = timer.StopJourneyTime + HomeAfterTheEnd;
    if (at < course.WayOut) {
      // Past the end of its route and round onto the start of its rail again.
      at += engine.CurrentRoute().Length();
    }
  }
  const double seconds = std::max((by - now).TotalSeconds(), MinimumPacedSeconds);
  // Never quite stopped on open track, unless the timetable is slower still, so that a train ahead of it does not
  // overrun it; and not home before the trip's end, which would send it round once more. Once the stretch's time is
  // up the train goes on to its end, however near it is.
  float slowest = std::min(SlowestPace, stretch.Pace());
  if (seconds <= MinimumPacedSeconds) {
    slowest = SlowestPace;
  } else if (now >= left) {
    slowest = 0;
  }
  const float wanted = std::clamp(static_cast<float>((stretch.End - at) / seconds), slowest, FastestPace);
  engine.TopSpeed = wanted;
  // It must be able to take up the pace within a frame or two, and not see the stop at home from afar and brake
  // for it long before the last stretch.
  engine.AccelerationRate = std::max(pace->AccelerationRate, 4 * wanted);
  engine.BrakingDeceleration = std::max(pace->BrakingDeceleration, wanted * wanted / (2 * PacedBrakingDistance));
}

void TrainManager::FollowTrip(TrainBinding& binding, DateTime now) {
  Locomotive& engine = binding.Engine();
  const auto listedOn = [&](const TrainStationRailRoute* rail) {
    return rail != nullptr && std::ranges::find(engine.ListedOn(), rail->StartingSpline) != engine.ListedOn().end();
  };
  // Off its rails, so the stop of the rail it comes home to holds it again.
  if (!listedOn(binding.StartingRoute) && !listedOn(binding.EndingRoute)) {
    engine.CanHitStartingStopStation = true;
  }
  PaceTrip(binding, now);
  if (binding.IsTimeRunning && binding.EndingRoute != nullptr && binding.HasAssignmentEnded(now)) {
    SetStationRailStopBehaviour(binding.EndingRoute, StationBehaviour::StopForever);
    TrainBinding* held = &binding;
    binding.OnRouteEnd = [this, held] { Arrive(*held); };
  }
}

}  // namespace Tavrin::Lumex

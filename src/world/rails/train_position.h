// Where a train is on its trip, worked out from the trip's timer alone, so that after a restart or a suspend every
// train stands where the time says: on its way out, at its destination, on its way home, or back.
#pragma once

#include <functional>
#include <optional>

#include "base/clock.h"
#include "engine/rail/rail_behaviours.h"
#include "model/assignment/assignment.h"
#include "world/rails/map_rails.h"

namespace Tavrin::Lumex {

enum class TrainStatus { InDestination = 0, OnWayToDestination = 1, OnWayToHQ = 2, EndRide = 3 };

// By the seconds since the trip began: out for OnRailsTime, at the destination for StopDestinationTime, home for
// OnRailsTime again, and over from then on.
TrainStatus GetTrainStatus(double elapsedSeconds, const AssignmentTimerData& timer);

// The seconds travelled on the present leg: all of them on the way out, those since leaving the destination on the
// way home, and none while the train stands at its destination or is back.
float GetTrainTravelSeconds(TrainStatus status, const AssignmentTimerData& timer, double elapsedSeconds);

// A trip's route is the depot rail's followed by the destination's: out from the depot's throat, round the
// destination's loop and back into the depot, and on to the rail the train comes home to. The places along it, in
// route units, from the start of the route.
struct TripCourse {
  // Where the train stood on its rail when it set out.
  float Standing = 0;
  // Where the way out begins: the end of the rail it set out from.
  float WayOut = 0;
  TripLegs Legs;
  // Where it stands when it is home. Past the route's end when it comes home to the rail it left, as the route then
  // runs round once more.
  float Home = 0;

  float AtDestination() const { return WayOut + Legs.Out; }
  float LeavingDestination() const { return AtDestination() + Legs.Loop; }
};

// The slowest a train goes on a trip where its timer leaves it the choice: slower, it would look as if it had stopped.
inline constexpr float SlowestPace = 1;

// A stretch of a trip's timetable: the train goes from one place along its route to another between two times, at an
// even pace, or stands there when the two places are one.
struct TripStretch {
  DateTime From;
  DateTime To;
  float Start = 0;
  float End = 0;

  // Its pace in route units a second; 0 for a stretch of no time.
  float Pace() const;
};

// The stretch of the trip's timetable that the moment falls in, the last one once the trip is over. The train goes
// out in OnRailsTime and home in OnRailsTime again. While it stays at the destination it goes round the destination's
// loop, at an even pace when that is no slower than SlowestPace; a longer stay would leave it crawling, so it goes
// half way round at SlowestPace, stands there, and goes on so as to leave on time.
TripStretch StretchAt(const AssignmentTimerData& timer, DateTime now, const TripCourse& course);

// Where along its route the train is at that moment, by the trip's timetable. May lie past the route's end; see
// TripCourse::Home.
float TripDistance(const AssignmentTimerData& timer, DateTime now, const TripCourse& course);

// Sits on a locomotive and places it where its trip's timer says when the game regains focus and when it resumes
// from a pause, so that no train has to catch up with its trip after a suspend. The train manager places it the same
// way when it sets a train out on a trip that went on while the game was closed. It does not place a train when it
// starts: it is made with the train, which has then only just set out.
class TrainPositionAdjuster : public Behaviour {
 public:
  const IClock* Clock = nullptr;
  // The trip the train is on, from the moment it set out; none while it stands or runs to the depot.
  std::optional<AssignmentTimerData> Timer;
  TripCourse Course;
  // Run when the trip is over by the time the train is placed: the train manager takes the train home.
  std::function<void()> RemoveLocomotiveAction;

  void AdjustTrain();

 protected:
  void OnFocus(bool focused) override;
  void OnPause(bool paused) override;
};

}  // namespace Tavrin::Lumex

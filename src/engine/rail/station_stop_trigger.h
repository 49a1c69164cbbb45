#pragma once

#include "base/async/event.h"

namespace Tavrin {

class Locomotive;

enum class StationBehaviour { LeaveAfterTime = 0, StopForever = 1 };

// A place beside the track where trains stop. A locomotive whose CanHitStartingStopStation is set brakes to halt here;
// once it stands, the trigger raises its three events in order. It holds the train while its behaviour is
// StopForever, and lets it go on StopSeconds after it stopped while the behaviour is LeaveAfterTime.
class StationStopTrigger {
 public:
  explicit StationStopTrigger(float fraction) : Position(fraction) {}

  // Where along its spline, from 0 to 1.
  float Position = 1;
  StationBehaviour Behaviour = StationBehaviour::LeaveAfterTime;

  // Whether the train that stops here has a route to go on along; the game reads and sets it.
  bool HasNextRoute = true;
  float StopSeconds = 1;

  Event<Locomotive&> UpdateRoute;
  Event<Locomotive&> RouteEnded;
  Event<Locomotive&> AssignNextRoute;

  void RaiseArrival(Locomotive& locomotive) const {
    UpdateRoute.Raise(locomotive);
    RouteEnded.Raise(locomotive);
    AssignNextRoute.Raise(locomotive);
  }
};

}  // namespace Tavrin

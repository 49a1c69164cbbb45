// Where a train is on its trip, worked out from the trip's timer alone, so that after a restart or a suspend every
// train stands where the time says: on its way out, at its destination, on its way home, or back.
#pragma once

#include <functional>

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
// way home.
double GetTrainTravelSeconds(TrainStatus status, const AssignmentTimerData& timer, double elapsedSeconds);

// The route a trip runs is the depot rail's followed by the destination's. Where along it a train that set out from
// `startPoint` of its rail is at that moment: spread evenly over each leg's time, and half way round the loop while it
// stands at the destination.
float TripDistance(const AssignmentTimerData& timer, DateTime now, float railLength, float startPoint,
                   const TripLegs& legs);

// Sits on a locomotive on its trip and places it where the timer says when it starts, when the game regains focus
// and when it resumes.
class TrainPositionAdjuster : public Behaviour {
 public:
  const IClock* Clock = nullptr;
  AssignmentTimerData Timer;
  TripLegs Legs;
  float RailLength = 0;
  float StartPoint = 0;
  // Run when the trip is over by the time the train is placed: the train manager takes the train home.
  std::function<void()> RemoveLocomotiveAction;

  void AdjustTrain();

 protected:
  void Start() override { AdjustTrain(); }
  void OnFocus(bool focused) override;
  void OnPause(bool paused) override;
};

}  // namespace Tavrin::Lumex

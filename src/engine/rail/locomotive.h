#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "base/async/lifetime.h"
#include "engine/rail/route.h"
#include "engine/world/pose.h"

namespace Tavrin {

enum class FollowerBehaviour { Stop, Loop };

class Locomotive;

// A car pulled behind a locomotive. The locomotive places it; the game copies its pose to the wagon's model. A wagon
// that goes is uncoupled from its locomotive first.
struct Wagon {
  Wagon() = default;
  explicit Wagon(float length) : Length(length) {}
  Wagon(const Wagon&) = delete;
  Wagon& operator=(const Wagon&) = delete;
  ~Wagon();

  // From coupling to coupling, in world units.
  float Length = 4.2f;
  Pose Placement;

  Locomotive* PulledBy() const { return pulledBy; }

 private:
  friend class Locomotive;
  Locomotive* pulledBy = nullptr;
};

// The engine of a train. It runs along its route under its controls, stops at station stop triggers, keeps the
// splines' lists of trains and pulls its wagons after it along the very path it took, so that they keep to the rails
// round curves and across a change of route.
class Locomotive : public Lifetime {
 public:
  explicit Locomotive(float length = 6);
  Locomotive(const Locomotive&) = delete;
  Locomotive& operator=(const Locomotive&) = delete;
  ~Locomotive() override;

  // Controls, which the game sets. Acceleration and Brake run from 0 to 1; the rates are in units a second squared.
  float TopSpeed = 8;
  float Acceleration = 0;
  float Brake = 0;
  float AccelerationRate = 3;
  float BrakingDeceleration = 12;
  bool EnginesOn = false;

  // Whether the locomotive brakes by itself for a train ahead on its way.
  bool AutomaticBrakes = true;
  FollowerBehaviour AtRouteEnd = FollowerBehaviour::Loop;

  // The frame update runs only once the train is put together.
  bool IsInitialised = false;

  // Station stop triggers pass over a locomotive while this is false.
  bool CanHitStartingStopStation = true;

  // A rule of the line that runs each frame while the engines are on, before the locomotive's own checks. It may set
  // the controls; when it answers true, only the check for a station stop follows.
  std::function<bool(Locomotive&)> LineRule;

  float Length() const { return length; }
  float CurrentSpeed() const { return speed; }
  void SetCurrentSpeed(float value) { speed = value; }

  // Takes a new route. A locomotive on one of its splines stays where it is; any other starts at that fraction of
  // the route's first spline.
  void AssignRoute(Route route, float startPosition);

  // Leaves the rails: its route is gone and it is off the list of the spline it was on.
  void Unassign();

  // Moves at once to a fraction of the route's length, wagons and all.
  void PlaceAt(float routeFraction);

  const Route& CurrentRoute() const { return route; }
  float DistanceOnRoute() const { return distance; }

  // The spline under the locomotive and the one after it on the route, which for a looping train after the last is
  // the first; null past the end otherwise.
  Spline* CurrentSpline() const;
  Spline* NextSpline() const;
  float DistanceOnSpline() const;

  // The trigger it is standing at, if any.
  const StationStopTrigger* StoppedAt() const { return stoppedAt; }

  void RemoveAllWagons();
  // Couples a wagon at the end of the train, taking it from any other train first.
  void AddWagon(Wagon& wagon);
  void RemoveWagon(Wagon& wagon);
  std::span<Wagon* const> Wagons() const { return wagons; }

  // Places the wagons behind the locomotive again, after the set of wagons changed.
  void RecalculateWagonPositions();

  // The splines whose lists name this locomotive, in the order it was listed on them.
  const std::vector<Spline*>& ListedOn() const { return listedOn; }
  void ListOn(Spline& spline);
  void UnlistFrom(Spline& spline);
  void UnlistEverywhere();

  Pose Placement() const { return placement; }

  // One frame of running.
  void Update(float seconds);

 private:
  friend class Spline;

  struct TrailPoint {
    glm::vec3 Point;
    float Travelled;
    Spline* On;
  };

  struct Located {
    Spline* On = nullptr;
    float Start = 0;
    std::size_t Index = 0;
  };

  struct StopAhead {
    StationStopTrigger* Trigger;
    float At;
  };

  Located Locate(float routeDistance) const;
  glm::vec3 PointOnRoute(float routeDistance) const;
  glm::vec3 DirectionOnRoute(float routeDistance) const;

  float TrainLength() const;

  // The nearest trigger within that distance ahead that would stop this train.
  std::optional<StopAhead> FindStopAhead(float within) const;

  // How hard the train must brake for one ahead of it, from 0 to 1.
  float TrainAheadBraking() const;

  void HoldAtStop(float seconds);
  void Advance(float step);
  void Moved();
  void EnterSpline(Spline* spline);

  void ResetTrail();
  void ExtendTrail();
  glm::vec3 TrailPointBehind(float behind) const;
  void UnlistSplinesLeftBehind();
  void PlaceTrain();

  float length;
  Route route;
  float distance = 0;
  float speed = 0;
  Spline* spline = nullptr;
  StationStopTrigger* stoppedAt = nullptr;
  float stoppedFor = 0;
  const StationStopTrigger* justLeft = nullptr;
  float leftAt = 0;
  std::vector<Wagon*> wagons;
  std::vector<Spline*> listedOn;
  std::deque<TrailPoint> trail;
  float travelled = 0;
  Pose placement;
};

}  // namespace Tavrin

/*
 * Runs a train along a route, with its place held as one distance from the route's start. Update
 * works out the braking and the speed, Advance moves the distance on, and Moved then refreshes the
 * current spline, the trail and the poses. The trail holds points of the path behind the engine,
 * each stamped with the total distance travelled, and wagons are placed by looking back along it.
 * That total does not wrap when the route loops, so the stamps stay in order. A listing is kept on
 * both sides, in the spline's followers and in listedOn, and the two must change together.
 */
#include "engine/rail/locomotive.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace Tavrin {
namespace {

// How far apart the points of the path behind a train lie. Wagons lie on the chords between them.
constexpr float TrailStep = 0.5f;
// The least speed at which a train braking for a stop still creeps up to it.
constexpr float CreepSpeed = 0.6f;
// How far a train must have gone from a stop it left before that stop can halt it again.
constexpr float LeavingDistance = 0.5f;
// The room a train keeps to the one ahead of it.
constexpr float KeptGap = 3;

}  // namespace

Wagon::~Wagon() {
  if (pulledBy) {
    pulledBy->RemoveWagon(*this);
  }
}

Locomotive::Locomotive(float bodyLength) : length(bodyLength) {}

// Wagons and splines hold bare pointers to this train, so both are made to forget it first.
Locomotive::~Locomotive() {
  RemoveAllWagons();
  UnlistEverywhere();
}

void Locomotive::RemoveAllWagons() {
  for (Wagon* wagon : wagons) {
    wagon->pulledBy = nullptr;
  }
  wagons.clear();
}

// Adding a wagon that is already in this train moves it to the end without a second entry. Its
// pose stays as it was until the train is next placed.
void Locomotive::AddWagon(Wagon& wagon) {
  if (wagon.pulledBy) {
    wagon.pulledBy->RemoveWagon(wagon);
  }
  wagon.pulledBy = this;
  wagons.push_back(&wagon);
}

void Locomotive::RemoveWagon(Wagon& wagon) {
  if (wagon.pulledBy == this) {
    std::erase(wagons, &wagon);
    wagon.pulledBy = nullptr;
  }
}

// Walks the splines, adding up their lengths. With splines of 10 and 20, a distance of 12 gives
// the second with Start 10, and so does exactly 10. A distance past the end gives the last spline,
// and an empty route leaves On null.
Locomotive::Located Locomotive::Locate(float routeDistance) const {
  Located located;
  float start = 0;
  for (std::size_t index = 0; index < route.Splines.size(); ++index) {
    Spline* each = route.Splines[index].get();
    located = {each, start, index};
    if (routeDistance < start + each->Length()) {
      break;
    }
    start += each->Length();
  }
  return located;
}

glm::vec3 Locomotive::PointOnRoute(float routeDistance) const {
  const Located located = Locate(routeDistance);
  return located.On ? located.On->PointAtDistance(routeDistance - located.Start) : placement.Position;
}

glm::vec3 Locomotive::DirectionOnRoute(float routeDistance) const {
  const Located located = Locate(routeDistance);
  return located.On ? located.On->DirectionAtDistance(routeDistance - located.Start) : placement.Forward();
}

Spline* Locomotive::CurrentSpline() const {
  return spline;
}

Spline* Locomotive::NextSpline() const {
  if (!spline) {
    return nullptr;
  }
  const std::size_t next = Locate(distance).Index + 1;
  if (next < route.Splines.size()) {
    return route.Splines[next].get();
  }
  return AtRouteEnd == FollowerBehaviour::Loop ? route.Splines.front().get() : nullptr;
}

float Locomotive::DistanceOnSpline() const {
  return distance - Locate(distance).Start;
}

float Locomotive::TrainLength() const {
  float total = length;
  for (const Wagon* wagon : wagons) {
    total += wagon->Length;
  }
  return total;
}

void Locomotive::AssignRoute(Route newRoute, float startPosition) {
  const Spline* current = spline;
  // Read before the route is replaced, since it is measured on the old one.
  const float onSpline = current ? DistanceOnSpline() : 0;
  route = std::move(newRoute);

  const float start = current ? route.StartOf(*current) : -1;
  // The start is -1 when the new route lacks the current spline. Otherwise the train keeps its
  // place, speed and trail: 5 units into a spline that starts at 20 on the new route gives a
  // distance of 25.
  if (start >= 0) {
    distance = start + onSpline;
    EnterSpline(Locate(distance).On);
    PlaceTrain();
    return;
  }

  stoppedAt = nullptr;
  justLeft = nullptr;
  distance = route.IsEmpty() ? 0 : std::clamp(startPosition, 0.0f, 1.0f) * route.Splines.front()->Length();
  EnterSpline(Locate(distance).On);
  ResetTrail();
  PlaceTrain();
}

void Locomotive::Unassign() {
  if (spline) {
    UnlistFrom(*spline);
  }
  route = {};
  spline = nullptr;
  speed = 0;
  stoppedAt = nullptr;
  justLeft = nullptr;
  trail.clear();
}

void Locomotive::PlaceAt(float routeFraction) {
  distance = std::clamp(routeFraction, 0.0f, 1.0f) * route.Length();
  stoppedAt = nullptr;
  justLeft = nullptr;
  EnterSpline(Locate(distance).On);
  ResetTrail();
  PlaceTrain();
}

void Locomotive::RecalculateWagonPositions() {
  ResetTrail();
  PlaceTrain();
}

void Locomotive::ListOn(Spline& on) {
  on.followers.push_back(this);
  listedOn.push_back(&on);
}

void Locomotive::UnlistFrom(Spline& on) {
  if (const auto found = std::ranges::find(on.followers, this); found != on.followers.end()) {
    on.followers.erase(found);
  }
  if (const auto found = std::ranges::find(listedOn, &on); found != listedOn.end()) {
    listedOn.erase(found);
  }
}

// Edits the followers directly, because UnlistFrom would erase from listedOn while this loop walks
// it.
void Locomotive::UnlistEverywhere() {
  for (Spline* on : listedOn) {
    std::erase(on->followers, this);
  }
  listedOn.clear();
}

// The spline being left stays listed, as wagons may still stand on it; UnlistSplinesLeftBehind
// drops it later.
void Locomotive::EnterSpline(Spline* entered) {
  if (entered == spline) {
    return;
  }
  spline = entered;
  if (spline && std::ranges::find(listedOn, spline) == listedOn.end()) {
    ListOn(*spline);
  }
}

void Locomotive::Update(float seconds) {
  if (!IsInitialised || route.IsEmpty() || seconds <= 0) {
    return;
  }
  // Once the wait is over HoldAtStop clears stoppedAt, and the train sets off within the same
  // frame.
  if (stoppedAt) {
    HoldAtStop(seconds);
    if (stoppedAt) {
      return;
    }
  }

  float braking = 0;
  std::optional<float> stopDistance;
  if (EnginesOn) {
    const bool ruled = LineRule && LineRule(*this);
    if (!ruled && AutomaticBrakes) {
      braking = TrainAheadBraking();
    }
    // Looks as far as full braking needs, plus one unit: at speed 8 and deceleration 12 that is 64
    // / 24 + 1, about 3.7 units.
    if (const auto stop = FindStopAhead(speed * speed / (2 * std::max(BrakingDeceleration, 0.1f)) + 1)) {
      stopDistance = stop->At - distance;
      const float needed = speed * speed / (2 * std::max(*stopDistance, 0.01f));
      const float share = needed / std::max(BrakingDeceleration, 0.1f);
      // Braking for a stop begins only when at least half of full braking is needed. At speed 8
      // with 3 units left the share is 64 / 6 / 12, about 0.89, and is applied; at speed 4 with
      // 1.5 left it is about 0.44 and counts as none.
      braking = std::max(braking, share >= 0.5f ? std::min(share, 1.0f) : 0.0f);
    }
  }

  // Any automatic braking cuts the throttle, and with the engines off the train brakes fully,
  // whatever Brake says.
  const float throttle = EnginesOn && braking == 0 ? Acceleration : 0;
  const float brake = EnginesOn ? std::max(Brake, braking) : 1;
  speed += throttle * AccelerationRate * seconds;
  speed -= brake * BrakingDeceleration * seconds;
  speed = std::clamp(speed, 0.0f, std::max(TopSpeed, 0.0f));
  // Braking could bring the train to rest just short of the trigger, and an arrival is raised only
  // when a step reaches it.
  if (stopDistance && Acceleration > 0 && Brake < 1 && speed < CreepSpeed) {
    speed = std::min(CreepSpeed, std::max(TopSpeed, 0.0f));
  }

  Advance(speed * seconds);
}

void Locomotive::HoldAtStop(float seconds) {
  speed = 0;
  stoppedFor += seconds;
  if (stoppedAt->Behaviour == StationBehaviour::LeaveAfterTime && stoppedFor >= stoppedAt->StopSeconds) {
    // Remembered so that FindStopAhead does not catch the same trigger again while the train still
    // stands on it.
    justLeft = stoppedAt;
    leftAt = travelled;
    stoppedAt = nullptr;
  }
}

std::optional<Locomotive::StopAhead> Locomotive::FindStopAhead(float within) const {
  if (!CanHitStartingStopStation || !spline) {
    return std::nullopt;
  }
  std::optional<StopAhead> nearest;
  const Located here = Locate(distance);
  float start = here.Start;
  for (std::size_t index = here.Index; index < route.Splines.size() && start <= distance + within; ++index) {
    Spline& each = *route.Splines[index];
    for (const auto& trigger : each.StopTriggers()) {
      const float at = start + trigger->Position * each.Length();
      // Both ends count, so a trigger right under the engine is found too, unless the train has
      // just left it.
      const bool isAhead = at >= distance && at <= distance + within && trigger.get() != justLeft;
      if (isAhead && (!nearest || at < nearest->At)) {
        nearest = StopAhead{trigger.get(), at};
      }
    }
    start += each.Length();
  }
  return nearest;
}

// Judges by straight distances from the engine's front to the middles of other engines and wagons
// on this spline and the next. At speed 6 and deceleration 12, a point 5 units ahead leaves 2
// units of room beyond the kept gap, and 36 / 4 / 12 gives 0.75.
float Locomotive::TrainAheadBraking() const {
  const glm::vec3 forward = placement.Forward();
  const glm::vec3 front = placement.Position + forward * (length / 2);
  const float reach = speed * speed / (2 * std::max(BrakingDeceleration, 0.1f)) + KeptGap + 1;
  float braking = 0;
  const auto consider = [&](glm::vec3 point) {
    const glm::vec3 towards = point - front;
    const float apart = glm::length(towards);
    // Passes over points out of reach or more than about 45 degrees off the heading, which leaves
    // out trains level with this one or behind it.
    if (apart > reach || glm::dot(towards, forward) < 0.7f * apart) {
      return;
    }
    const float room = apart - KeptGap;
    braking = room <= 0.1f ? 1 : std::max(braking, std::min(1.0f, speed * speed / (2 * room) / BrakingDeceleration));
  };
  for (const Spline* near : {CurrentSpline(), NextSpline()}) {
    if (!near) {
      continue;
    }
    for (const Locomotive* other : near->Followers()) {
      if (other == this) {
        continue;
      }
      consider(other->placement.Position);
      for (const Wagon* wagon : other->wagons) {
        consider(wagon->Placement.Position);
      }
    }
  }
  return braking;
}

void Locomotive::Advance(float step) {
  // Measured by travelled, because distance jumps back when the route loops.
  if (justLeft && travelled - leftAt > LeavingDistance) {
    justLeft = nullptr;
  }
  // Looks along the whole step before taking it. From 9.5 with a step of 2, a trigger at 10 stops
  // the train at exactly 10 and the other 1.5 units are dropped.
  if (const auto stop = FindStopAhead(step)) {
    travelled += stop->At - distance;
    distance = stop->At;
    speed = 0;
    stoppedAt = stop->Trigger;
    stoppedFor = 0;
    Moved();
    // The handlers may give the train a new route, take it off the rails or even destroy it: nothing may follow.
    stop->Trigger->RaiseArrival(*this);
    return;
  }

  const float routeLength = route.Length();
  distance += step;
  travelled += step;
  if (distance >= routeLength) {
    if (AtRouteEnd == FollowerBehaviour::Loop && routeLength > 0) {
      // On a route of 30, a distance of 31.5 becomes 1.5, while travelled keeps the full step.
      distance = std::fmod(distance, routeLength);
    } else {
      // Takes back the overshoot, so that travelled counts only ground really covered and the
      // trail's stamps match it.
      travelled -= distance - routeLength;
      distance = routeLength;
      speed = 0;
    }
  }
  Moved();
}

// The order matters: the trail records the current spline, and the wagons are placed from the
// trail.
void Locomotive::Moved() {
  EnterSpline(Locate(distance).On);
  ExtendTrail();
  PlaceTrain();
}

void Locomotive::ResetTrail() {
  trail.clear();
  const float routeLength = route.Length();
  const bool isClosed = AtRouteEnd == FollowerBehaviour::Loop && !route.IsEmpty() &&
                        glm::distance(route.Splines.front()->Start(), route.Splines.back()->End()) < TrailStep;
  const int count = static_cast<int>(std::ceil((TrainLength() + 2) / TrailStep));
  for (int step = count; step >= 1; --step) {
    const float back = static_cast<float>(step) * TrailStep;
    float routeDistance = distance - back;
    if (isClosed && routeDistance < 0) {
      // Points before the start wrap to the route's end: on a closed route of 30, -2 becomes 28.
      routeDistance = std::fmod(routeDistance + routeLength * std::ceil(-routeDistance / routeLength), routeLength);
    }
    // On an open route the path is carried straight back from its first point.
    const glm::vec3 point =
        routeDistance >= 0 ? PointOnRoute(routeDistance) : PointOnRoute(0) - DirectionOnRoute(0) * -routeDistance;
    trail.push_back({point, travelled - back, Locate(std::max(routeDistance, 0.0f)).On});
  }
}

void Locomotive::ExtendTrail() {
  const glm::vec3 here = PointOnRoute(distance);
  if (!trail.empty() && glm::distance(trail.back().Point, here) < TrailStep) {
    return;
  }
  trail.push_back({here, travelled, spline});
  const float kept = TrainLength() + 2;
  // Drops the oldest point only when the next one is also past the kept length, so the train's
  // tail still has a point behind it.
  while (trail.size() > 2 && trail[1].Travelled < travelled - kept) {
    trail.pop_front();
  }
  UnlistSplinesLeftBehind();
}

// Finds the point that far back along the path, blending between neighbouring trail points.
// Between the newest point and the engine it blends towards the engine, and beyond the oldest it
// carries on in a straight line.
glm::vec3 Locomotive::TrailPointBehind(float behind) const {
  const glm::vec3 head = placement.Position;
  const float target = travelled - behind;
  if (trail.empty()) {
    return head - placement.Forward() * behind;
  }
  if (target >= trail.back().Travelled) {
    const float span = travelled - trail.back().Travelled;
    return span > 0 ? glm::mix(trail.back().Point, head, (target - trail.back().Travelled) / span) : head;
  }
  if (target <= trail.front().Travelled) {
    const glm::vec3 next = trail.size() > 1 ? trail[1].Point : head;
    const glm::vec3 away = trail.front().Point - next;
    const float apart = glm::length(away);
    const glm::vec3 backwards = apart > 0 ? away / apart : -placement.Forward();
    return trail.front().Point + backwards * (trail.front().Travelled - target);
  }
  // The checks above leave a target strictly inside the trail, so both neighbours exist. A target
  // of 12.2 between stamps 12 and 12.5 blends by 0.4.
  const auto after = std::upper_bound(trail.begin(), trail.end(), target,
                                      [](float value, const TrailPoint& point) { return value < point.Travelled; });
  const TrailPoint& later = *after;
  const TrailPoint& earlier = *(after - 1);
  const float span = later.Travelled - earlier.Travelled;
  return span > 0 ? glm::mix(earlier.Point, later.Point, (target - earlier.Travelled) / span) : earlier.Point;
}

void Locomotive::UnlistSplinesLeftBehind() {
  // Travelled is taken at the engine's middle, so this lies half an engine's length beyond the
  // last wagon's end.
  const float tail = travelled - TrainLength();
  // A copy, because the loop erases from listedOn.
  const std::vector<Spline*> listed = listedOn;
  for (Spline* each : listed) {
    if (each == spline) {
      continue;
    }
    const bool isUnderTrain = std::ranges::any_of(
        trail, [&](const TrailPoint& point) { return point.On == each && point.Travelled >= tail; });
    if (!isUnderTrain) {
      std::erase(each->followers, this);
      std::erase(listedOn, each);
    }
  }
}

void Locomotive::PlaceTrain() {
  // Set before the wagons, as TrailPointBehind measures from this pose.
  placement = Pose::Facing(PointOnRoute(distance), DirectionOnRoute(distance));
  float behind = length / 2;
  for (Wagon* wagon : wagons) {
    // Each wagon faces along the chord between two points of the path. Behind an engine of 6, a
    // wagon of 4.2 has them 3.84 and 6.36 back and its middle at 5.1.
    const glm::vec3 frontBogie = TrailPointBehind(behind + wagon->Length * 0.2f);
    const glm::vec3 rearBogie = TrailPointBehind(behind + wagon->Length * 0.8f);
    wagon->Placement = Pose::Facing(TrailPointBehind(behind + wagon->Length / 2), frontBogie - rearBogie);
    behind += wagon->Length;
  }
}

}  // namespace Tavrin

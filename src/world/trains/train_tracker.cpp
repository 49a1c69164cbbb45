#include "world/trains/train_tracker.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace Tavrin::Lumex {
namespace {

glm::vec2 Ground(glm::vec3 point) {
  return {point.x, point.z};
}

glm::vec2 Normalised(glm::vec2 vector) {
  const float length = glm::length(vector);
  return length < 0.00001f ? glm::vec2(0) : vector / length;
}

// The point that far along the route, which runs round again past its end.
glm::vec2 PointAlong(const Route& route, float distance, float length) {
  distance = std::fmod(distance, length);
  for (const auto& spline : route.Splines) {
    if (distance <= spline->Length()) {
      return Ground(spline->PointAtDistance(distance));
    }
    distance -= spline->Length();
  }
  return Ground(route.Splines.back()->End());
}

}  // namespace

TrainSensor::TrainSensor(const Locomotive& own) {
  const Pose placement = own.Placement();
  const glm::vec2 heading = Normalised(Ground(placement.Forward()));
  const Route& route = own.CurrentRoute();
  const float routeLength = route.Length();
  if (heading == glm::vec2(0) || route.IsEmpty() || routeLength <= 0) {
    return;
  }
  forward = heading;
  // The sensor follows the track ahead of the locomotive's front, round curves too.
  const float front = own.DistanceOnRoute() + own.Length() / 2;
  const float reach = TrainTracker::Reach + own.CurrentSpeed() * TrainTracker::ReachPerSpeed;
  lowest = glm::vec2(std::numeric_limits<float>::max());
  highest = glm::vec2(std::numeric_limits<float>::lowest());
  for (float along = 0; along <= reach + 0.01f; along += TrainTracker::SensorStep) {
    const glm::vec2 point = PointAlong(route, front + along, routeLength);
    points.push_back(point);
    lowest = glm::min(lowest, point);
    highest = glm::max(highest, point);
  }
}

bool TrainSensor::Sees(const TrackedTrain& other) const {
  if (other.Cars.empty() || points.empty()) {
    return false;
  }
  // A train that comes the other way on the same line cannot make room by standing: neither waits for the other.
  if (glm::dot(Normalised(Ground(other.Cars.front().Placement.Forward())), forward) < TrainTracker::OncomingBelow) {
    return false;
  }
  const auto inSensor = [&](glm::vec2 point) {
    return std::ranges::any_of(points,
                               [&](glm::vec2 each) { return glm::distance(each, point) <= TrainTracker::HalfWidth; });
  };
  return std::ranges::any_of(other.Cars, [&](const TrackedCar& car) {
    const glm::vec2 at = Ground(car.Placement.Position);
    // Most cars are far from the sensor: none of the points below lies nearer to it than the car's middle less half
    // its length.
    const glm::vec2 outside = glm::max(glm::max(lowest - at, at - highest), glm::vec2(0));
    if (glm::length(outside) > TrainTracker::HalfWidth + 0.5f * car.Length + 0.01f) {
      return false;
    }
    const glm::vec2 facing = Normalised(Ground(car.Placement.Forward()));
    // The car's ends, its middle and the points between, so that a long car across the sensor counts.
    return std::ranges::any_of(std::array{-0.5f, -0.25f, 0.0f, 0.25f, 0.5f},
                               [&](float part) { return inSensor(at + facing * (part * car.Length)); });
  });
}

bool TrainTracker::Sees(const Locomotive& own, const TrackedTrain& other) {
  return TrainSensor(own).Sees(other);
}

bool TrainTracker::Sense(Locomotive& own, std::span<const TrackedTrain> others) {
  return Sense(own, TrainSensor(own), others);
}

bool TrainTracker::Sense(Locomotive& own, const TrainSensor& sensor, std::span<const TrackedTrain> others) {
  const bool found =
      std::ranges::any_of(others, [&](const TrackedTrain& other) { return !other.GivesWay && sensor.Sees(other); });
  if (found) {
    occupied = true;
    own.SetCurrentSpeed(0);
    own.Acceleration = 0;
    own.Brake = 1;
    return true;
  }
  if (occupied) {
    occupied = false;
    own.Acceleration = 1;
    own.Brake = 0;
    own.EnginesOn = true;
  }
  return false;
}

}  // namespace Tavrin::Lumex

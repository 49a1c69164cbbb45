// The sensor at the front of a train: while a car of another train is in the short stretch before its locomotive, the
// train stands, and once the stretch is clear it goes on. Trains that keep one trip's times on one route would
// otherwise run into one another, and the crossroads only part trains where tracks meet.
#pragma once

#include <span>
#include <vector>

#include "engine/rail/locomotive.h"

namespace Tavrin::Lumex {

// Where a car of another train is, which way it faces and how long it is.
struct TrackedCar {
  Pose Placement;
  float Length = 0;
};

// Another train: its locomotive first, then its wagons.
struct TrackedTrain {
  std::vector<TrackedCar> Cars;
  // Of two trains that are each in the other's sensor, such as two placed on one another by their timers after a
  // restart, one gives way and the other drives on.
  bool GivesWay = false;
};

// The stretch of track ahead of a train's locomotive at one moment, worked out once and asked about each other train.
class TrainSensor {
 public:
  explicit TrainSensor(const Locomotive& own);

  // Whether a car of the other train is near the track ahead. A train that comes the other way is not: standing would
  // not make room.
  bool Sees(const TrackedTrain& other) const;

 private:
  glm::vec2 forward{0};
  // The points along the track ahead; none when the locomotive has no route or no heading, and then it sees nothing.
  std::vector<glm::vec2> points;
  glm::vec2 lowest{0};
  glm::vec2 highest{0};
};

class TrainTracker {
 public:
  // How far before the locomotive's front the sensor reaches when the train stands; it reaches further the faster
  // the train runs, so that no frame carries the train past it.
  static constexpr float Reach = 2;
  static constexpr float ReachPerSpeed = 1.0f / 20;
  // The sensor's points along the track ahead lie this far apart.
  static constexpr float SensorStep = 0.5f;
  // How near a car must come to the track ahead to be in the sensor: less than half the distance between two rails
  // side by side.
  static constexpr float HalfWidth = 1.6f;
  // A train whose locomotive faces more than 120 degrees away from this one's comes the other way.
  static constexpr float OncomingBelow = -0.5f;

  // Whether a car of the other train is in the sensor: near the track ahead of the locomotive's front. A train that
  // comes the other way is not: standing would not make room.
  static bool Sees(const Locomotive& own, const TrackedTrain& other);

  // Once a frame while the engines are on. While a train that does not give way is in the sensor, the train stands
  // and this answers true; when the sensor is clear again, the train is let go.
  bool Sense(Locomotive& own, std::span<const TrackedTrain> others);
  // The same, with the sensor of this frame already worked out.
  bool Sense(Locomotive& own, const TrainSensor& sensor, std::span<const TrackedTrain> others);

  bool Occupied() const { return occupied; }

 private:
  bool occupied = false;
};

}  // namespace Tavrin::Lumex

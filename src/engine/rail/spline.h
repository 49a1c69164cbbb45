#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/rail/station_stop_trigger.h"

namespace Tavrin {

class Locomotive;

// A piece of track: a smooth curve through its control points, measured along its length. It keeps the list of
// trains that are on it and owns the station stop triggers that stand beside it.
class Spline {
 public:
  // At least two control points, in world units.
  Spline(std::string name, std::vector<glm::vec3> controlPoints);
  Spline(const Spline&) = delete;
  Spline& operator=(const Spline&) = delete;
  ~Spline();

  const std::string& Name() const { return name; }
  const std::vector<glm::vec3>& ControlPoints() const { return controlPoints; }
  glm::vec3 Start() const { return controlPoints.front(); }
  glm::vec3 End() const { return controlPoints.back(); }
  float Length() const { return lengths.back(); }

  // Along the track from its start, clamped to its ends.
  glm::vec3 PointAtDistance(float distance) const;
  glm::vec3 DirectionAtDistance(float distance) const;

  // At a fraction of the length, from 0 to 1.
  glm::vec3 PointAt(float fraction) const { return PointAtDistance(fraction * Length()); }
  glm::vec3 DirectionAt(float fraction) const { return DirectionAtDistance(fraction * Length()); }

  // The trains on this spline in order of arrival; one may be listed more than once. Locomotive keeps this list.
  const std::vector<Locomotive*>& Followers() const { return followers; }

  // A trigger at a fraction of the length. The spline keeps it for its own life.
  StationStopTrigger& AddStopTrigger(float fraction);
  const std::vector<std::unique_ptr<StationStopTrigger>>& StopTriggers() const { return stopTriggers; }

 private:
  friend class Locomotive;

  struct Sample {
    glm::vec3 Point;
    glm::vec3 Direction;
  };

  std::size_t SampleBefore(float distance) const;

  std::string name;
  std::vector<glm::vec3> controlPoints;
  std::vector<Sample> samples;
  std::vector<float> lengths;
  std::vector<Locomotive*> followers;
  std::vector<std::unique_ptr<StationStopTrigger>> stopTriggers;
};

}  // namespace Tavrin

#include "engine/rail/spline.h"

#include <algorithm>
#include <stdexcept>

#include "engine/rail/locomotive.h"

namespace Tavrin {
namespace {

constexpr int SamplesPerSegment = 24;

// The point and the tangent of a uniform Catmull-Rom segment from b to c at t.
std::pair<glm::vec3, glm::vec3> CatmullRom(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, float t) {
  const float t2 = t * t;
  const float t3 = t2 * t;
  const glm::vec3 point =
      0.5f * (2.0f * b + (c - a) * t + (2.0f * a - 5.0f * b + 4.0f * c - d) * t2 + (3.0f * b - a - 3.0f * c + d) * t3);
  const glm::vec3 tangent =
      0.5f * ((c - a) + 2.0f * (2.0f * a - 5.0f * b + 4.0f * c - d) * t + 3.0f * (3.0f * b - a - 3.0f * c + d) * t2);
  return {point, tangent};
}

glm::vec3 NormalisedOr(glm::vec3 vector, glm::vec3 fallback) {
  const float length = glm::length(vector);
  return length > 1e-6f ? vector / length : fallback;
}

}  // namespace

Spline::Spline(std::string splineName, std::vector<glm::vec3> points)
    : name(std::move(splineName)), controlPoints(std::move(points)) {
  if (controlPoints.size() < 2) {
    throw std::invalid_argument("A spline needs at least two control points: " + name);
  }

  // Phantom points beyond the ends carry on the bend of the last three points, so that two splines that were laid
  // along one curve meet without a kink. Where the last step is much shorter than the one before, as where a branch
  // joins a line just past a control point, the bend would put the phantom behind the end and turn the track back on
  // itself; there the track runs straight on.
  const std::size_t count = controlPoints.size();
  const auto beyond = [&](glm::vec3 end, glm::vec3 next, const glm::vec3* afterNext) {
    const glm::vec3 straight = end - next;
    if (afterNext != nullptr) {
      const glm::vec3 bent = 3.0f * end - 3.0f * next + *afterNext;
      if (glm::dot(bent - end, straight) >= 0.5f * glm::dot(straight, straight)) {
        return bent;
      }
    }
    return end + straight;
  };
  const auto at = [&](std::ptrdiff_t index) {
    if (index < 0) {
      return beyond(controlPoints[0], controlPoints[1], count > 2 ? &controlPoints[2] : nullptr);
    }
    if (index >= static_cast<std::ptrdiff_t>(count)) {
      return beyond(controlPoints[count - 1], controlPoints[count - 2],
                    count > 2 ? &controlPoints[count - 3] : nullptr);
    }
    return controlPoints[static_cast<std::size_t>(index)];
  };

  glm::vec3 lastDirection = NormalisedOr(controlPoints[1] - controlPoints[0], glm::vec3(0, 0, 1));
  for (std::size_t segment = 0; segment + 1 < count; ++segment) {
    const auto index = static_cast<std::ptrdiff_t>(segment);
    const int first = segment == 0 ? 0 : 1;
    for (int step = first; step <= SamplesPerSegment; ++step) {
      const float t = static_cast<float>(step) / SamplesPerSegment;
      const auto [point, tangent] = CatmullRom(at(index - 1), at(index), at(index + 1), at(index + 2), t);
      lastDirection = NormalisedOr(tangent, lastDirection);
      samples.push_back({point, lastDirection});
    }
  }

  lengths.reserve(samples.size());
  lengths.push_back(0);
  for (std::size_t index = 1; index < samples.size(); ++index) {
    lengths.push_back(lengths.back() + glm::distance(samples[index - 1].Point, samples[index].Point));
  }
}

Spline::~Spline() {
  // A train outliving its track must not point at it.
  while (!followers.empty()) {
    Locomotive* follower = followers.back();
    followers.pop_back();
    std::erase(follower->listedOn, this);
  }
}

std::size_t Spline::SampleBefore(float distance) const {
  const auto after = std::upper_bound(lengths.begin(), lengths.end(), distance);
  const auto index = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, after - lengths.begin()));
  return std::min(index, lengths.size() - 1) - 1;
}

glm::vec3 Spline::PointAtDistance(float distance) const {
  const std::size_t index = SampleBefore(distance);
  const float span = lengths[index + 1] - lengths[index];
  const float t = span > 0 ? std::clamp((distance - lengths[index]) / span, 0.0f, 1.0f) : 0;
  return glm::mix(samples[index].Point, samples[index + 1].Point, t);
}

glm::vec3 Spline::DirectionAtDistance(float distance) const {
  const std::size_t index = SampleBefore(distance);
  const float span = lengths[index + 1] - lengths[index];
  const float t = span > 0 ? std::clamp((distance - lengths[index]) / span, 0.0f, 1.0f) : 0;
  return NormalisedOr(glm::mix(samples[index].Direction, samples[index + 1].Direction, t), samples[index].Direction);
}

StationStopTrigger& Spline::AddStopTrigger(float fraction) {
  stopTriggers.push_back(std::make_unique<StationStopTrigger>(std::clamp(fraction, 0.0f, 1.0f)));
  return *stopTriggers.back();
}

}  // namespace Tavrin

#include "engine/animation/animation_curve.h"

#include <algorithm>
#include <utility>

namespace Tavrin {

namespace {

bool OutIsWeighted(const Keyframe& key) {
  return key.Weighted == WeightedMode::Out || key.Weighted == WeightedMode::Both;
}

bool InIsWeighted(const Keyframe& key) {
  return key.Weighted == WeightedMode::In || key.Weighted == WeightedMode::Both;
}

float Bezier(float start, float first, float second, float end, float t) {
  const float rest = 1.0f - t;
  return rest * rest * rest * start + 3.0f * rest * rest * t * first + 3.0f * rest * t * t * second + t * t * t * end;
}

// The span between two keys: with both sides unweighted a Hermite cubic in time; otherwise a Bezier curve whose
// control points lie the weights' share of the span along each slope, solved for the time asked.
float EvaluateSpan(const Keyframe& left, const Keyframe& right, float time) {
  const float span = right.Time - left.Time;
  if (span <= 0) {
    return right.Value;
  }
  if (!OutIsWeighted(left) && !InIsWeighted(right)) {
    const float t = (time - left.Time) / span;
    const float t2 = t * t;
    const float t3 = t2 * t;
    return (2 * t3 - 3 * t2 + 1) * left.Value + (t3 - 2 * t2 + t) * span * left.OutTangent +
           (-2 * t3 + 3 * t2) * right.Value + (t3 - t2) * span * right.InTangent;
  }
  const float outWeight = OutIsWeighted(left) ? left.OutWeight : 1.0f / 3.0f;
  const float inWeight = InIsWeighted(right) ? right.InWeight : 1.0f / 3.0f;
  const float firstTime = left.Time + outWeight * span;
  const float firstValue = left.Value + outWeight * span * left.OutTangent;
  const float secondTime = right.Time - inWeight * span;
  const float secondValue = right.Value - inWeight * span * right.InTangent;
  // The curve's time grows with its parameter for weights within the span, so halving finds the parameter.
  float low = 0;
  float high = 1;
  for (int step = 0; step < 32; ++step) {
    const float middle = (low + high) / 2;
    if (Bezier(left.Time, firstTime, secondTime, right.Time, middle) < time) {
      low = middle;
    } else {
      high = middle;
    }
  }
  return Bezier(left.Value, firstValue, secondValue, right.Value, (low + high) / 2);
}

}  // namespace

// Keys of one time keep no order among themselves; a curve has one key a time.
AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {
  std::sort(this->keys.begin(), this->keys.end(),
            [](const Keyframe& left, const Keyframe& right) { return left.Time < right.Time; });
}

void AnimationCurve::AddKey(const Keyframe& key) {
  const auto place = std::upper_bound(keys.begin(), keys.end(), key.Time,
                                      [](float time, const Keyframe& other) { return time < other.Time; });
  keys.insert(place, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (keys.empty()) {
    return 0;
  }
  if (time <= keys.front().Time) {
    return keys.front().Value;
  }
  if (time >= keys.back().Time) {
    return keys.back().Value;
  }
  const auto right = std::upper_bound(keys.begin(), keys.end(), time,
                                      [](float value, const Keyframe& key) { return value < key.Time; });
  return EvaluateSpan(*(right - 1), *right, time);
}

}  // namespace Tavrin

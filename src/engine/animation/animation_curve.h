// A curve of keys over time, as authored for a camera's zoom or an effect's strength: each key a time and a value with
// the slopes on either side, and, where it is weighted, how far along the neighbouring span each slope reaches.
// Between two keys the curve is a cubic; before the first key and after the last it holds the end value.
#pragma once

#include <vector>

namespace Tavrin {

enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
  float Time = 0;
  float Value = 0;
  float InTangent = 0;
  float OutTangent = 0;
  // How the editor that made the key set its tangents; the curve itself does not read it.
  int TangentMode = 0;
  WeightedMode Weighted = WeightedMode::None;
  // A third of the span, where a side is not weighted.
  float InWeight = 1.0f / 3.0f;
  float OutWeight = 1.0f / 3.0f;
};

class AnimationCurve {
 public:
  AnimationCurve() = default;
  // The keys are kept in the order of their times.
  explicit AnimationCurve(std::vector<Keyframe> keys);

  const std::vector<Keyframe>& Keys() const { return keys; }
  // Adds the key among the others by its time.
  void AddKey(const Keyframe& key);

  // 0 for a curve without keys.
  float Evaluate(float time) const;

 private:
  std::vector<Keyframe> keys;
};

}  // namespace Tavrin

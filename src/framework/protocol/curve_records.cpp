/*
 * Copies a curve key by key between its record and the engine's form, the two functions mirroring
 * each other field for field.
 */
#include "framework/protocol/curve_records.h"

namespace Tavrin {

AnimationCurve TranslateToAnimationCurve(const AnimationCurveSerializable& curve) {
  std::vector<Keyframe> keys;
  keys.reserve(curve.Keyframes.size());
  for (const KeyframeSerializable& key : curve.Keyframes) {
    // The cast carries the weighted mode over by its number, so both enums must number their modes
    // alike, and a mode added to one belongs in the other too.
    keys.push_back(Keyframe{.Time = key.Time,
                            .Value = key.Value,
                            .InTangent = key.InTangent,
                            .OutTangent = key.OutTangent,
                            .Weighted = static_cast<WeightedMode>(key.WeightedModeSerializable),
                            .InWeight = key.InWeight,
                            .OutWeight = key.OutWeight});
  }
  return AnimationCurve(std::move(keys));
}

AnimationCurveSerializable TranslateToAnimationCurveSerializable(const AnimationCurve& curve) {
  AnimationCurveSerializable record;
  record.Keyframes.reserve(curve.Keys().size());
  for (const Keyframe& key : curve.Keys()) {
    // Seven values survive the way there and back; a field added to the keys is lost unless both
    // initializers name it.
    record.Keyframes.push_back(
        KeyframeSerializable{.Time = key.Time,
                             .Value = key.Value,
                             .InTangent = key.InTangent,
                             .OutTangent = key.OutTangent,
                             .WeightedModeSerializable = static_cast<WeightedModeSerializable>(key.Weighted),
                             .InWeight = key.InWeight,
                             .OutWeight = key.OutWeight});
  }
  return record;
}

}  // namespace Tavrin

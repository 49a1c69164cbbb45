// An authored curve as a record and as the engine's curve. A key's tangent mode is the editor's, and is not carried
// either way: the new record keeps its default, and so does the new key.
#pragma once

#include "engine/animation/animation_curve.h"
#include "framework/protocol/records.h"

namespace Tavrin {

// One key per entry of the record's keys, in their order.
AnimationCurve TranslateToAnimationCurve(const AnimationCurveSerializable& curve);
// One entry per key of the curve, in key order.
AnimationCurveSerializable TranslateToAnimationCurveSerializable(const AnimationCurve& curve);

}  // namespace Tavrin

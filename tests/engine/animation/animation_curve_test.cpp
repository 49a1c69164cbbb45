#include "engine/animation/animation_curve.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TEST(AnimationCurve, HoldsItsEndsAndRunsThroughEachKey) {
  EXPECT_EQ(AnimationCurve().Evaluate(3), 0);
  // Keys given out of order are kept by time.
  const AnimationCurve curve({Keyframe{.Time = 2, .Value = 5}, Keyframe{.Time = 0, .Value = 1}});
  EXPECT_EQ(curve.Keys().front().Time, 0);
  EXPECT_EQ(curve.Evaluate(-1), 1);
  EXPECT_EQ(curve.Evaluate(0), 1);
  EXPECT_EQ(curve.Evaluate(2), 5);
  EXPECT_EQ(curve.Evaluate(9), 5);
  // Flat tangents ease in and out: halfway between, and slower near the keys than a straight line.
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 3);
  EXPECT_LT(curve.Evaluate(0.5f), 2);
}

TEST(AnimationCurve, FollowsItsSlopesWeightedOrNot) {
  // Tangents along the line between the keys give that line.
  AnimationCurve straight({Keyframe{.Time = 0, .Value = 0, .OutTangent = 2}});
  straight.AddKey(Keyframe{.Time = 1, .Value = 2, .InTangent = 2});
  EXPECT_NEAR(straight.Evaluate(0.25f), 0.5f, 1e-5);

  // Weights of a third are the unweighted curve; a heavier out-weight holds the start's flat slope for longer.
  const Keyframe start{.Time = 0, .Value = 0, .Weighted = WeightedMode::Out};
  const Keyframe end{.Time = 1, .Value = 1};
  const AnimationCurve plain({Keyframe{.Time = 0, .Value = 0}, end});
  EXPECT_NEAR(AnimationCurve({start, end}).Evaluate(0.3f), plain.Evaluate(0.3f), 1e-4);
  Keyframe heavy = start;
  heavy.OutWeight = 0.9f;
  EXPECT_LT(AnimationCurve({heavy, end}).Evaluate(0.3f), plain.Evaluate(0.3f) - 0.05f);
}

}  // namespace
}  // namespace Tavrin

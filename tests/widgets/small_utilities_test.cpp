/*
 * Pins down the edge cases of a few free functions for numbers, text and lists, then runs the
 * components that turn objects towards the camera inside a real frame loop. The function tests are
 * plain calls with expected values. The rotation test builds a small scene, runs frames so that
 * the components act, and compares world rotations before and after the shared pointer's extra
 * turn changes.
 */
#include "widgets/small_utilities.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"

namespace Tavrin::Lumex {
namespace {

TEST(SmallUtilities, FlooredLog2IsTheHighestSetBit) {
  // Rounding is downwards, so 3 gives 1 like 2 does, and 2147483647, one less than 2 to the 31st,
  // gives 30. Zero and negative values have no logarithm and give -1.
  const std::vector<std::pair<std::int32_t, int>> cases = {{1, 0},  {2, 1},   {3, 1},          {1024, 10},
                                                           {0, -1}, {-5, -1}, {2147483647, 30}};
  for (const auto& [value, expected] : cases) {
    EXPECT_EQ(FlooredLog2(value), expected) << value;
  }
}

TEST(SmallUtilities, TruncateCountsTheUnitsVendorsCount) {
  EXPECT_EQ(Truncate(std::string(600, 'a'), 512)->size(), 512u);
  // Text within the limit comes back unchanged, and an absent text stays absent and does not
  // become an empty one.
  EXPECT_EQ(Truncate(std::string("ten chars."), 512), "ten chars.");
  EXPECT_EQ(Truncate(std::nullopt, 5), std::nullopt);
  // "é" is one unit in two bytes; it is never cut in half.
  EXPECT_EQ(Truncate(std::string("caf\xC3\xA9s"), 4), "caf\xC3\xA9");
}

TEST(SmallUtilities, GetAtOrLastRepeatsTheLastElement) {
  const std::vector<int> stages = {10, 20, 30};
  EXPECT_EQ(GetAtOrLast(stages, 1), 20);
  EXPECT_EQ(GetAtOrLast(stages, 5), 30);
  // A negative index also gives the last element, and not the first. Only an empty list, which has
  // no last element to repeat, throws.
  EXPECT_EQ(GetAtOrLast(stages, -1), 30);
  EXPECT_THROW(GetAtOrLast(std::vector<int>{}, 0), std::invalid_argument);
}

// A quaternion and its negative are the same rotation, so the dot product is compared by its
// absolute value: 1 and -1 both count as equal.
bool SameRotation(glm::quat left, glm::quat right) {
  return std::abs(std::abs(glm::dot(left, right)) - 1.0f) < 1e-5f;
}

TEST(RotateComponents, FaceTheCameraOrHoldTheirStartTurnedByThePointer) {
  FrameLoop loop;
  SceneObject& filming = loop.ActiveScene().CreateObject("MapCamera");
  const glm::quat slant(glm::vec3(glm::radians(50.0f), glm::radians(20.0f), 0));
  filming.SetWorldRotation(slant);
  filming.AddBehaviour<VirtualCamera>();
  loop.ActiveScene().CreateObject("MainCamera").AddBehaviour<CameraBrain>();
  auto& pointer = loop.ActiveScene().CreateObject("Pointer").AddBehaviour<OnboardingPointerComponent>();
  const glm::quat turn(glm::vec3(0, 0, glm::radians(30.0f)));

  SceneObject& sign = loop.ActiveScene().CreateObject("Sign");
  sign.AddBehaviour<RotateTowardsCameraComponent>();
  SceneObject& pointed = loop.ActiveScene().CreateObject("PointedSign");
  pointed.AddBehaviour<RotateTowardsCameraOnboardingComponent>().onboardingPointerComponent = pointer;
  SceneObject& unpointed = loop.ActiveScene().CreateObject("UnpointedSign");
  unpointed.AddBehaviour<RotateTowardsCameraOnboardingComponent>();
  SceneObject& held = loop.ActiveScene().CreateObject("HeldArrow");
  const glm::quat start(glm::vec3(0, glm::radians(90.0f), 0));
  // Set before the first frame, so that this is the rotation the component keeps as its start.
  held.SetWorldRotation(start);
  held.AddBehaviour<RotateSimpleOnboardingComponent>().onboardingPointerComponent = pointer;

  loop.RunFrame(TimeSpan::FromSeconds(0.02));
  loop.RunFrame(TimeSpan::FromSeconds(0.02));
  EXPECT_TRUE(SameRotation(sign.WorldRotation(), slant));
  EXPECT_TRUE(SameRotation(pointed.WorldRotation(), slant)) << "an identity turn leaves the camera's rotation";
  EXPECT_TRUE(SameRotation(held.WorldRotation(), start));

  pointer.AdditionalRotation = turn;
  // Knocks the object off its start, to show that the component turns from the rotation it kept
  // and not from the current one.
  held.SetWorldRotation(glm::quat(1, 0, 0, 0));
  loop.RunFrame(TimeSpan::FromSeconds(0.02));
  // The turn stands on the right of the product, so it is applied about the camera's own axes and
  // not the world's.
  EXPECT_TRUE(SameRotation(pointed.WorldRotation(), slant * turn));
  EXPECT_TRUE(SameRotation(unpointed.WorldRotation(), slant));
  EXPECT_TRUE(SameRotation(held.WorldRotation(), start * turn)) << "the start is held, whatever turned it since";
}

}  // namespace
}  // namespace Tavrin::Lumex

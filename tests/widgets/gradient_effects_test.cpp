// The gradient shadow and outline over a label's triangles: how many copies they add and where, the colour each copy
// takes from its height in the label, the distance's limits, and an effect that is switched off or has no gradient.
#include "widgets/visuals/gradient_effects.h"

#include <gmock/gmock.h>

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"

namespace Tavrin::Lumex {
namespace {

const Colour Red{1, 0, 0, 1};
const Colour Blue{0, 0, 1, 1};

// One quad of a 100 by 40 label centred on its origin, as two triangles.
std::vector<UiVertex> Quad() {
  const auto at = [](float x, float y) { return UiVertex{.Position = {x, y, 0}, .Uv0 = {x, y}}; };
  return {at(-50, -20), at(-50, 20), at(50, 20), at(50, 20), at(50, -20), at(-50, -20)};
}

struct Effects : testing::Test {
  template <typename T>
  T& Make() {
    auto& effect = loop.ActiveScene().CreateObject("Effect").AddBehaviour<T>();
    effect.SetRectTransform({.Left = -50, .Bottom = -20, .Width = 100, .Height = 40});
    effect.linearGradient = ColourGradient{.ColourKeys = {{.Value = Red, .Time = 0}, {.Value = Blue, .Time = 1}}};
    return effect;
  }

  FrameLoop loop;
};

TEST_F(Effects, AShadowPutsOneColouredCopyUnderTheSourceAndAnOutlineFour) {
  auto& shadow = Make<ShadowGradient>();
  shadow.effectDistance = {0, 0};
  std::vector<UiVertex> shadowed = Quad();
  shadow.ModifyMesh(shadowed);
  ASSERT_EQ(shadowed.size(), 12u);
  EXPECT_TRUE(std::equal(shadowed.begin() + 6, shadowed.end(), Quad().begin())) << "the source is drawn last, on top";
  EXPECT_EQ(shadowed[0].Colour, glm::u8vec4(255, 0, 0, 255)) << "a bottom corner takes the gradient's start";
  EXPECT_EQ(shadowed[1].Colour, glm::u8vec4(0, 0, 255, 255)) << "a top corner takes its end";
  EXPECT_EQ(shadowed[1].Uv0, Quad()[1].Uv0);

  auto& outline = Make<OutlineGradient>();
  outline.effectDistance = {3, 4};
  std::vector<UiVertex> outlined = Quad();
  outline.ModifyMesh(outlined);
  ASSERT_EQ(outlined.size(), 30u);
  EXPECT_TRUE(std::equal(outlined.begin() + 24, outlined.end(), Quad().begin()));
  const glm::vec3 corner = Quad()[0].Position;
  const glm::vec3 diagonals[] = {{3, 4, 0}, {3, -4, 0}, {-3, 4, 0}, {-3, -4, 0}};
  for (std::size_t pass = 0; pass < 4; ++pass) {
    EXPECT_EQ(outlined[pass * 6].Position, corner + diagonals[pass]) << "pass " << pass;
  }
  // The copies above and below one vertex stand at different heights, so they differ in colour: 4 of 40 units up
  // is a tenth of the way, 4 down lies below the rectangle and keeps the start.
  EXPECT_EQ(outlined[0].Colour, ToBytes(glm::mix(Red, Blue, 0.1f)));
  EXPECT_EQ(outlined[6].Colour, glm::u8vec4(255, 0, 0, 255));
}

TEST_F(Effects, LeaveTheMeshAloneWhenSwitchedOffOrWithoutAGradient) {
  auto& shadow = Make<ShadowGradient>();
  shadow.SetEnabled(false);
  std::vector<UiVertex> triangles = Quad();
  shadow.ModifyMesh(triangles);
  EXPECT_EQ(triangles, Quad());

  auto& plain = Make<OutlineGradient>();
  plain.linearGradient.reset();
  plain.ModifyMesh(triangles);
  EXPECT_EQ(triangles, Quad());
}

TEST_F(Effects, HoldTheDistanceWithinItsLimitAndRebuildOnlyForAChange) {
  auto& shadow = Make<ShadowGradient>();
  const auto before = shadow.Rebuilds();
  shadow.SetEffectDistance({1000, -1000});
  EXPECT_EQ(shadow.EffectDistance(), glm::vec2(600, -600));
  EXPECT_EQ(shadow.Rebuilds(), before + 1);
  shadow.SetEffectDistance({600, -600});
  shadow.SetEffectDistance({600.000001f, -600});
  EXPECT_EQ(shadow.Rebuilds(), before + 1) << "the same distance again is no change";
  shadow.SetUseGraphicAlpha(false);
  shadow.SetEffectColor(Red);
  EXPECT_EQ(shadow.Rebuilds(), before + 3);
}

TEST(ColourGradients, BlendBetweenKeysHoldBeyondThemAndRoundHalvesToEven) {
  const ColourGradient gradient{.ColourKeys = {{.Value = Blue, .Time = 1}, {.Value = Red, .Time = 0.5f}},
                                .AlphaKeys = {{.Alpha = 0, .Time = 0}, {.Alpha = 1, .Time = 1}}};
  EXPECT_EQ(gradient.Evaluate(0), Colour(1, 0, 0, 0)) << "held before the first key, whatever the keys' order";
  EXPECT_EQ(gradient.Evaluate(0.75f), Colour(0.5f, 0, 0.5f, 0.75f));
  EXPECT_EQ(gradient.Evaluate(2), Colour(0, 0, 1, 1));
  EXPECT_EQ(ColourGradient{}.Evaluate(0.3f), Colour(1, 1, 1, 1));
  EXPECT_EQ(ToBytes({2, -1, 0.5f, 1}), glm::u8vec4(255, 0, 128, 255)) << "127.5 rounds to the even 128";
}

}  // namespace
}  // namespace Tavrin::Lumex

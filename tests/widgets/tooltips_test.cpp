#include "widgets/dialogs/tooltips.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

struct TooltipTest : testing::Test {
  TooltipTest() { ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures"); }

  UITooltipButtonWidget& Button(TooltipArrowPosition position, std::string text) {
    auto& made = ui.loop.Instantiate("InfoButtonPanel", &ui.canvas).Require<UITooltipButtonWidget>();
    made.tooltipArrowPosition = position;
    made.textId = std::move(text);
    made.Use(tooltips, ui.pool, nullptr);
    return made;
  }

  Testing::Interface ui;
  TooltipManager tooltips;
};

TEST_F(TooltipTest, OpensABubbleUnderItsButtonAndClosesItOnTheSecondTap) {
  auto& button = Button(TooltipArrowPosition::RightTop, "Mines fill up while you are away.");
  ui.Frames();
  button.Click();
  ui.Frames();
  auto* bubble = button.Tooltip();
  ASSERT_NE(bubble, nullptr);
  EXPECT_EQ(bubble->AssignedKey(), "ToolTip_Arrow_RightTop");
  EXPECT_EQ(bubble->Object().Parent(), &button.Object());
  EXPECT_EQ(bubble->Object().LocalPosition(), glm::vec3(0));
  EXPECT_EQ(bubble->tooltipTxt->Text(), "Mines fill up while you are away.");
  EXPECT_EQ(tooltips.OpenCount(), 1u);

  button.Click();
  ui.Frames();
  EXPECT_EQ(button.Tooltip(), nullptr);
  EXPECT_FALSE(bubble->IsSpawned());
  EXPECT_EQ(tooltips.OpenCount(), 0u);
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(TooltipTest, ATapElsewhereClosesEveryBubbleButTheTappedButtons) {
  auto& first = Button(TooltipArrowPosition::BottomCenter, "first");
  auto& second = Button(TooltipArrowPosition::LeftCenter, "second");
  ui.Frames();
  first.Click();
  second.Click();
  ui.Frames();
  ASSERT_EQ(tooltips.OpenCount(), 2u);
  tooltips.OnScreenClick(&first.Object());
  EXPECT_NE(first.Tooltip(), nullptr);
  EXPECT_EQ(second.Tooltip(), nullptr);
  tooltips.OnScreenClick(nullptr);
  EXPECT_EQ(first.Tooltip(), nullptr);
  EXPECT_EQ(tooltips.OpenCount(), 0u);
}

// Over a window of the bubble's own colour, the arrow still shows: its outline crosses a line drawn across it, and
// where it meets the bubble no edge divides the two.
TEST_F(TooltipTest, TheArrowReadsAsPartOfTheBubbleOverACreamWindow) {
  ui.loop.Instantiate("CreamBackdrop", &ui.canvas);
  auto& button = Button(TooltipArrowPosition::LeftCenter, "Coal piles up here until a train fetches it.");
  ui.Frames();
  button.Click();
  ui.host.Advance(TimeSpan::FromSeconds(0.5));
  const Picture picture = ui.host.Grab();
  ASSERT_GT(picture.Size.y, 0);
  const float scale = static_cast<float>(picture.Size.y) / QuickHost::CanvasHeight;
  // The blue of the pixel at a canvas point: the cream's is 234, the bubble's outline's 165.
  const auto blueAt = [&](glm::vec2 point) {
    const int x = static_cast<int>(point.x * scale);
    const int y = picture.Size.y - 1 - static_cast<int>(point.y * scale);
    return picture.Bytes[(static_cast<std::size_t>(y) * picture.Size.x + x) * 4 + 2];
  };
  // The arrow's tip touches the button's right edge; the bubble begins an arrow's length (22) beyond it.
  const glm::vec2 edge = glm::vec2(button.Object().WorldPosition()) + glm::vec2(38, 0);
  int outlined = 0;
  for (float y = -24; y <= 24; y += 0.5f) {
    outlined += blueAt(edge + glm::vec2(12, y)) < 210 ? 1 : 0;
  }
  EXPECT_GE(outlined, 4) << "the arrow's two sides are drawn across the cream";
  EXPECT_GT(blueAt(edge + glm::vec2(23.5f, 0)), 225) << "the bubble's edge is open where the arrow joins it";
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

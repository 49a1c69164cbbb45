#include "widgets/dialogs/tooltips.h"

#include <gmock/gmock.h>

#include "interface_fixture.h"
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

}  // namespace
}  // namespace Tavrin::Lumex

#include "widgets/controls/player_level_widget.h"

#include <gmock/gmock.h>

#include "support/interface_fixture.h"
#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

struct PlayerLevelWidgetTest : testing::Test {
  PlayerLevelWidgetTest() {
    ui.catalog.AddFolder(Tavrin::Testing::FixtureFolder() / "widgets" / "fixtures");
    auto& made = ui.loop.Instantiate("PlayerLevelPanel", &ui.canvas);
    badge = made.Get<PlayerLevelWidget>();
    tooltip = badge->playerLevelInfoWidget.Get();
    const PlayerLevelSource source = [this] { return reading; };
    badge->UseSource(source);
    tooltip->UseSource(source);
    ui.Frames();
    // Becoming active again, the badge reads the source it was just given.
    made.SetActive(false);
    made.SetActive(true);
  }

  void Tap() {
    badge->button->Click();
    ui.Frames(1);
  }
  bool Showing() const { return tooltip->toolTipAnimator->CurrentState().Name != "Hidden"; }

  Testing::Interface ui;
  PlayerLevelReading reading{.Level = 5,
                             .Progress = 0.375f,
                             .CurrentLevelExperience = 1200,
                             .NextLevelExperience = 2000,
                             .TotalExperience = 1500};
  PlayerLevelWidget* badge = nullptr;
  PlayerLevelInfoWidget* tooltip = nullptr;
};

TEST_F(PlayerLevelWidgetTest, TheBadgeShowsWhatItReadWhenItBecameActive) {
  EXPECT_EQ(badge->number->Text(), "5");
  EXPECT_FLOAT_EQ(badge->fill->Value(), 0.375f);
  reading.Level = 6;
  ui.Frames();
  EXPECT_EQ(badge->number->Text(), "5");
  badge->Object().SetActive(false);
  badge->Object().SetActive(true);
  EXPECT_EQ(badge->number->Text(), "6");
  EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
}

TEST_F(PlayerLevelWidgetTest, ATooltipLeftAloneHidesAfterThreeSecondsAndStopsItsAnimatorTenLater) {
  Tap();
  EXPECT_EQ(tooltip->levelText->Text(), "300/800");
  EXPECT_TRUE(tooltip->IsShown());
  ui.host.Advance(TimeSpan::FromSeconds(2.8));
  EXPECT_TRUE(tooltip->IsShown());
  ui.host.Advance(TimeSpan::FromSeconds(0.4));
  EXPECT_FALSE(tooltip->IsShown());
  EXPECT_TRUE(tooltip->toolTipAnimator->Enabled());
  ui.host.Advance(TimeSpan::FromSeconds(10));
  EXPECT_FALSE(tooltip->toolTipAnimator->Enabled());
}

// The screen goes while the tooltip is up and the player levels up elsewhere: back on the screen, no tooltip stands
// with the old level's numbers, and a tap reads the new ones.
TEST_F(PlayerLevelWidgetTest, ATooltipGoesWithItsScreenAndDoesNotComeBackWithOldNumbers) {
  Tap();
  ASSERT_TRUE(Showing());
  badge->Object().SetActive(false);
  reading = {.Level = 6, .CurrentLevelExperience = 2000, .NextLevelExperience = 3000, .TotalExperience = 2100};
  ui.host.Advance(TimeSpan::FromSeconds(5));
  badge->Object().SetActive(true);
  ui.Frames();
  EXPECT_FALSE(Showing());
  Tap();
  EXPECT_EQ(tooltip->levelText->Text(), "100/1000");
  EXPECT_TRUE(Showing());
}

TEST_F(PlayerLevelWidgetTest, AnEarlierAutomaticHideLeavesALaterTooltipAlone) {
  Tap();
  ui.host.Advance(TimeSpan::FromSeconds(1));
  Tap();
  EXPECT_FALSE(tooltip->IsShown());
  ui.host.Advance(TimeSpan::FromSeconds(1));
  Tap();
  // The first tap's hide ends now and does nothing; the third tap's comes three seconds after it.
  ui.host.Advance(TimeSpan::FromSeconds(1.5));
  EXPECT_TRUE(tooltip->IsShown());
  EXPECT_TRUE(Showing());
  ui.host.Advance(TimeSpan::FromSeconds(1.7));
  EXPECT_FALSE(tooltip->IsShown());
  // Hidden and shown again within ten seconds, the animator stays on when the older wait ends.
  ui.host.Advance(TimeSpan::FromSeconds(11));
  Tap();
  Tap();
  ui.host.Advance(TimeSpan::FromSeconds(8));
  Tap();
  ui.host.Advance(TimeSpan::FromSeconds(2.5));
  EXPECT_TRUE(tooltip->IsShown());
  EXPECT_TRUE(tooltip->toolTipAnimator->Enabled());
}

}  // namespace
}  // namespace Tavrin::Lumex

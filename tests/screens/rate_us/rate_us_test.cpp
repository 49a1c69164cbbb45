// The rating screen over a new game: the stars pick a rating, three stars or more hand over to the store's review and
// fewer only close; during the store's review the stars give way to a message, or the screen does not open at all.
#include "screens/rate_us/rate_us.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gmock/gmock.h>

#include "../screen_game.h"
#include "screens/rate_us/rate_us_screen_names.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

TEST(RateUs, StarsDecideWhetherTheStoreIsAskedAndReviewModeHidesThemOrTheScreen) {
  struct Case {
    const char* Name;
    bool InReview;
    bool ShowDuringReview;
    // The star pressed, from 0; -1 for none.
    std::int32_t Star;
    bool RateTakesPresses;
    int Launches;
  };
  for (const Case& each : {Case{"no star yet", false, false, -1, false, 0}, Case{"two stars", false, false, 1, true, 0},
                           Case{"three stars", false, false, 2, true, 1}, Case{"five stars", false, false, 4, true, 1},
                           Case{"in review, shown", true, true, -1, true, 1}}) {
    SCOPED_TRACE(each.Name);
    ScreenGame game;
    int launches = 0;
    RegisterRateUsScreen(*game.navigation, {.IsInReviewMode = [&] { return each.InReview; },
                                            .ShowDuringReview = [&] { return each.ShowDuringReview; },
                                            .LaunchReviewFlow = [&] { ++launches; }});
    game.navigation->ShowDisplayable(ScreenNames::RateUs);
    game.Settle();
    ASSERT_EQ(game.Displayed(), "RateUsPopupState");
    auto& screen = game.DisplayedAs<RateUsPopupState>();
    RateUsView& view = *screen.ViewController().View();
    EXPECT_EQ(view.starsContent->ActiveSelf(), !each.InReview);
    EXPECT_EQ(view.noStarsMessage->ActiveSelf(), each.InReview);
    if (each.Star >= 0) {
      game.Tap(*view.stars.at(static_cast<std::size_t>(each.Star)));
    }
    for (std::size_t star = 0; star < view.stars.size(); ++star) {
      EXPECT_EQ(std::get<bool>(view.stars[star]->Control().Item().Property("lit")),
                static_cast<std::int32_t>(star) <= each.Star)
          << "star " << star;
    }
    EXPECT_EQ(view.rateButton->Control().Interactable(), each.RateTakesPresses);
    if (!each.RateTakesPresses) {
      continue;
    }
    game.Tap(*view.rateButton);
    EXPECT_EQ(launches, each.Launches);
    EXPECT_EQ(game.Displayed(), "MainMapStandIn") << "rating closes the screen";
  }
}

// The star on the rate button pulses on the real clock: fully there and almost gone within its two-second beat, at
// each tick the alpha that the beat gives for the time of that tick.
TEST(RateUs, TheCallToActionStarPulsesOnTheRealClock) {
  ScreenGame game;
  RegisterRateUsScreen(*game.navigation, {.IsInReviewMode = [] { return false; }});
  game.navigation->ShowDisplayable(ScreenNames::RateUs);
  game.Settle();
  ASSERT_EQ(game.Displayed(), "RateUsPopupState");
  RateUsView& view = *game.DisplayedAs<RateUsPopupState>().ViewController().View();
  ASSERT_TRUE(view.callToActionStar->Object().ActiveInHierarchy());
  float lowest = 1;
  float highest = 0;
  for (int frame = 0; frame < 150; ++frame) {
    game.Settle(1);
    const float alpha = view.callToActionStar->Tint().a;
    lowest = std::min(lowest, alpha);
    highest = std::max(highest, alpha);
  }
  EXPECT_LT(lowest, 0.1f);
  EXPECT_GT(highest, 0.9f);
  // At the speed of 2 the beat is one second.
  view.callToActionAnimationSpeed = 2;
  view.OnTimerTick();
  const double seconds = game.ui.loop.Time().RealTime;
  EXPECT_NEAR(view.callToActionStar->Tint().a, 0.5 * std::sin(seconds * 2 * std::numbers::pi) + 0.5, 1e-4);
}

TEST(RateUs, InReviewWithoutTheSettingTheScreenClosesAsItOpens) {
  ScreenGame game;
  int launches = 0;
  RegisterRateUsScreen(*game.navigation, {.IsInReviewMode = [] { return true; },
                                          .ShowDuringReview = [] { return false; },
                                          .LaunchReviewFlow = [&] { ++launches; }});
  game.navigation->ShowDisplayable(ScreenNames::RateUs);
  game.Settle();
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_EQ(launches, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex

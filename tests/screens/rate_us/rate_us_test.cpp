// The rating screen over a new game: the stars pick a rating, three stars or more hand over to the store's review and
// fewer only close; during the store's review the stars give way to a message, or the screen does not open at all.
#include "screens/rate_us/rate_us.h"

#include <gmock/gmock.h>

#include "../screen_game.h"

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
    game.navigation->ShowDisplayable("RateUsPopupState", {});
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

TEST(RateUs, InReviewWithoutTheSettingTheScreenClosesAsItOpens) {
  ScreenGame game;
  int launches = 0;
  RegisterRateUsScreen(*game.navigation, {.IsInReviewMode = [] { return true; },
                                          .ShowDuringReview = [] { return false; },
                                          .LaunchReviewFlow = [&] { ++launches; }});
  game.navigation->ShowDisplayable("RateUsPopupState", {});
  game.Settle();
  EXPECT_EQ(game.Displayed(), "MainMapStandIn");
  EXPECT_EQ(launches, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex

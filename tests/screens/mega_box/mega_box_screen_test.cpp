// The mega box over a new game on the shipped content: a stage claimed after a watched video pays it and moves the
// cards on, and a claim the box refuses pays nothing, leaves the cards as they were and says why.
#include "screens/mega_box/mega_box_screen.h"

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "client/statistics/statistics_api.h"
#include "framework/host/common_locator.h"
#include "screens/mega_box/mega_box_screen_names.h"
#include "screens/screen_game.h"
#include "support/recording_ads.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

// Drives the box screen as a whole. Each test builds a BoxGame, opens the screen, and then either
// reads its texts or fires a claim event through the navigation. After a claim it lets the game
// settle and compares the box's stage, the coin balance and the card states with those taken
// before. The order of the members matters, because later ones are built over earlier ones.
struct BoxGame {
  // The members, ads included, are already built when this body runs. The statistics are made and
  // loaded first because the box is constructed over them.
  BoxGame() {
    statistics = std::make_shared<StatisticsApi>(*game.services);
    EXPECT_FALSE(statistics->Load().Result().HasError());
    boxes =
        std::make_shared<MegaBoxApi>(*game.services, *game.stock, *statistics, *game.definitions, game.levelApi.get());
    EXPECT_FALSE(boxes->Load().Result().HasError());
    CommonLocator::Global().Register(boxes);
    RegisterMegaBoxScreen(*game.navigation, {.Common = {.Trains = game.trains.get(), .Ads = &ads}});
  }
  // This body runs before any member is destroyed, so the box screen is left while the ads it was
  // given by pointer still exist.
  ~BoxGame() { game.navigation->ShowDisplayable<Testing::MainMapStandIn>(); }

  MegaBoxScreen::MegaBoxState& Open() {
    game.navigation->ShowDisplayable(ScreenNames::MegaBox);
    game.Settle();
    // The problems are taken only if this check fails, since a streamed message is not evaluated
    // otherwise. A later check for an empty list therefore still sees them.
    EXPECT_EQ(game.Displayed(), "MegaBoxState") << testing::PrintToString(game.TakeProblems());
    return game.DisplayedAs<MegaBoxScreen::MegaBoxState>();
  }
  // Returns a copy of the states, so a list taken before a claim stays as it was and can be
  // compared with one taken after.
  std::vector<MegaBoxStageState> Cards(MegaBoxScreen::MegaBoxState& state) const {
    std::vector<MegaBoxStageState> shown;
    for (const auto& [index, card] : state.ViewController().Cards()) {
      shown.push_back(card->State());
    }
    return shown;
  }

  // Before the game, whose end empties the locator that also holds the box: the box lets go of the statistics then.
  std::shared_ptr<StatisticsApi> statistics;
  std::shared_ptr<MegaBoxApi> boxes;
  ScreenGame game;
  Tavrin::Testing::RecordingAds platform{game.ui.loop};
  Preferences preferences;
  // Declared after the game, the platform and the preferences, which it uses, and so destroyed
  // before them. Its toast handler drops every message.
  AdsManager ads{{.Store = preferences,
                  .Clock = game.clock,
                  .Analytics = *game.analytics,
                  .RemoteValue = [](std::string_view) -> std::optional<std::string> { return "10/0"; },
                  .Toast = [](std::string_view, AdToast) {},
                  .PlayerLevel = [] { return 5; },
                  .IsPayer = [] { return false; }}};
};

TEST(MegaBoxScreen, AStageClaimedAfterAVideoPaysItAndTheNextCardBecomesCurrent) {
  BoxGame play;
  MegaBoxScreen::MegaBoxState& state = play.Open();
  ASSERT_TRUE(play.boxes->MegaBox());
  const std::vector<MegaBoxStageState> before = play.Cards(state);
  // Stops the test here when there are fewer than two cards, since the next lines index the first
  // two.
  ASSERT_GE(before.size(), 2u) << testing::PrintToString(play.game.TakeProblems());
  EXPECT_EQ(before[0], MegaBoxStageState::Current);
  EXPECT_EQ(before[1], MegaBoxStageState::Locked);
  const std::int32_t coins = play.game.stock->Balances().Get(Testing::Coins).Amount;

  play.game.navigation->Events().FireEvent(ClaimMegaBoxStageEvent{.MegaBoxId = play.boxes->MegaBox()->Id});
  play.game.Settle();
  EXPECT_EQ(play.boxes->MegaBox()->Stage, 1);
  EXPECT_GT(play.game.stock->Balances().Get(Testing::Coins).Amount, coins) << "the first stage pays coins";
  const std::vector<MegaBoxStageState> after = play.Cards(state);
  EXPECT_EQ(after[0], MegaBoxStageState::Completed);
  EXPECT_NE(after[1], MegaBoxStageState::Locked);
  EXPECT_THAT(play.game.TakeProblems(), testing::IsEmpty());
}

TEST(MegaBoxScreen, TheBoxSaysWhatItsProgressCountsAndHowMuchOpensIt) {
  BoxGame play;
  MegaBoxScreen::MegaBoxState& state = play.Open();
  ASSERT_TRUE(play.boxes->MegaBox());
  const auto* definition = play.game.definitions->Find(play.boxes->MegaBox()->Definition);
  ASSERT_NE(definition, nullptr);
  const MegaBoxInProgressComponent& progress = *state.ViewController().View()->megaBoxInProgressComponent;
  EXPECT_EQ(progress.progressTxt->Text(), fmt::format("0 / {}", definition->StatisticTarget));
  // The pattern must match the whole text. With a target of 20, "Send 20 trains today to open the
  // box." passes, and the verb may be any of the three.
  EXPECT_THAT(progress.goalTxt->Text(),
              testing::MatchesRegex(
                  fmt::format("(Bring|Send|Earn) {} .* today to open the box\\.", definition->StatisticTarget)));
}

TEST(MegaBoxScreen, AStageClaimTheBoxRefusesPaysNothingAndSaysWhy) {
  BoxGame play;
  MegaBoxScreen::MegaBoxState& state = play.Open();
  ASSERT_TRUE(play.boxes->MegaBox());
  const std::vector<MegaBoxStageState> before = play.Cards(state);
  const std::int32_t coins = play.game.stock->Balances().Get(Testing::Coins).Amount;

  // A card of a box that has since been replaced.
  play.game.navigation->Events().FireEvent(ClaimMegaBoxStageEvent{.MegaBoxId = play.boxes->MegaBox()->Id + 100});
  play.game.Settle();
  EXPECT_EQ(play.game.Displayed(), "MegaBoxState");
  EXPECT_EQ(play.boxes->MegaBox()->Stage, 0);
  EXPECT_EQ(play.game.stock->Balances().Get(Testing::Coins).Amount, coins);
  EXPECT_EQ(play.Cards(state), before);
  EXPECT_FALSE(play.game.LastToast().empty()) << "the refusal is told";
  // Empties the list without checking it, so problems recorded during the refusal do not fail this
  // test.
  play.game.TakeProblems();
}

}  // namespace
}  // namespace Tavrin::Lumex

// The season pass played through lumex-drive by taps, from a new game: the map's button opens the pass, which
// introduces its track, where a reward of several gears shows their odds; the first two stages are bought for gems and
// the first claimed, the save's balances moving as the answers said; the premium offer and then the explanation follow
// the first claim; a stage's video asks for a video that the desktop does not have. Started again after the season's
// end, the map opens the pass by itself, whose close shows the ended dialog every time until its other button moves on
// to the next season.
#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Gems = 9;
constexpr std::int64_t Coins = 10;
// The day after the first season's down time ends.
constexpr std::string_view AfterTheSeason = "2027-02-01T12:00:00Z";

class BattlePassPlay : public DrivePlay {
 protected:
  // Taps the first target of that name, as the player taps the leftmost card of a row.
  void TapFirst(const JsonObject& screen, std::string_view name) {
    const auto found = Targets(screen, name);
    ASSERT_FALSE(found.empty()) << name << " on " << boost::json::serialize(screen);
    TapAt(*found.front());
  }

  JsonObject OpenThePass() {
    Send("tap MainBattlePass");
    Send("until BattlePassState");
    return Look();
  }

  void BuyTheStageInProgress() {
    Send("tap BattlePassBuyStage");
    Send("wait 1");
    EXPECT_TRUE(Shows(Look(), "Buy the points missing to the next stage?"));
    Send("tap positive");
    Send("wait 2");
  }
};

TEST_F(BattlePassPlay, ANewPlayerBuysAndClaimsStagesAndMovesOnToTheNextSeasonOnceTheFirstHasEnded) {
  Start();
  const JsonObject map = ClaimUntilMap();
  ASSERT_EQ(CountTargets(map, "MainBattlePass"), 1) << "level 2 starts the season, and the map shows it";
  EXPECT_TRUE(Shows(map, "0/50"));

  JsonObject pass = OpenThePass();
  EXPECT_TRUE(Shows(pass, "Season pass"));
  // The track is introduced: out to its end and back.
  Send("wait 8");
  pass = Look();
  EXPECT_EQ(CountTargets(pass, "BattlePassGetPremium"), 1);
  // A reward of one of several gears shows their odds.
  TapFirst(pass, "BattlePassRewardOdds");
  Send("wait 1");
  const JsonObject odds = Look();
  EXPECT_TRUE(Shows(odds, "Gear crate"));
  EXPECT_TRUE(Shows(odds, "66.67%"));
  Send("tap close");
  Send("wait 1");
  EXPECT_TRUE(Look().at("dialogs").as_array().empty());

  const std::int64_t gems = Saved(Gems);
  BuyTheStageInProgress();
  EXPECT_EQ(Saved(Gems), gems - 10);
  // The points counter counts up to the stage it bought, once the flying points have reached it.
  Send("wait 2");
  EXPECT_TRUE(Shows(Look(), "50/50")) << "the counter reaches the points bought: "
                                      << ::testing::PrintToString(Texts(Look()));
  const std::int64_t coins = Saved(Coins);
  TapFirst(Look(), "BattlePassClaimFree");
  Send("wait 2");
  EXPECT_EQ(Saved(Coins), coins + 150);

  // The first claim explains the pass, in one dialog: no premium offer stands before or after it.
  const JsonObject explained = Look();
  EXPECT_TRUE(Shows(explained, "How the pass works"));
  EXPECT_FALSE(Shows(explained, "Premium pass +"));
  EXPECT_EQ(explained.at("dialogs").as_array().size(), 1u);
  Send("tap BattlePassInfoOk");
  Send("wait 1");
  EXPECT_TRUE(Look().at("dialogs").as_array().empty());

  BuyTheStageInProgress();
  EXPECT_EQ(Saved(Gems), gems - 10 - 12);
  Send("tap BattlePassWatchVideo");
  Send("wait 0.5");
  EXPECT_TRUE(Shows(Look(), "No video is available right now. Try again later."));
  Send("wait 4");
  Send("tap BattlePassClose");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Quit();

  Start(AfterTheSeason);
  EXPECT_EQ(UntilShown(*drive, "BattlePassState").at("ok"), true) << "the map opens an ended season by itself";
  Send("wait 1");
  EXPECT_TRUE(Shows(Look(), "The season has ended"));
  for (int press = 0; press < 2; ++press) {
    Send("tap BattlePassClose");
    Send("wait 1");
    const JsonObject ended = Look();
    EXPECT_EQ(ended.at("screen"), "BattlePassState") << press;
    EXPECT_EQ(CountTargets(ended, "BattlePassNextSeason"), 1) << press;
    if (press == 0) {
      Send("tap BattlePassEndedStay");
      Send("wait 1");
    }
  }
  Send("tap BattlePassNextSeason");
  Send("until BattlePassState");
  Send("wait 2");
  const JsonObject next = Look();
  EXPECT_FALSE(Shows(next, "The season has ended"));
  EXPECT_TRUE(Shows(next, "0/50")) << "the new season starts from no points";
  // A new season that the player has not seen opens with the premium offer.
  EXPECT_TRUE(Shows(next, "Premium pass +"));
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

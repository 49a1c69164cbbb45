// The screens tell the player the truth, played through lumex-drive from a new game: a window that was closed stays
// closed, a button whose action will be refused looks refused and says why when tapped, a video reward is offered only
// where a video can be shown, a picture that only shows a prize takes no press, a card stays under the pointer that
// tapped it, in a train list and in the dispatchers' window, and an achievement that the player claimed keeps its
// place until the pointer leaves the list.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

constexpr std::int64_t Gems = 9;
constexpr std::int64_t Coins = 10;
constexpr std::int64_t CratePrice = 120;

class TruthfulButtons : public DrivePlay {
 protected:
  // The first text on the screen that begins and ends so; empty when none does.
  static std::string TextLike(const JsonObject& screen, std::string_view begins, std::string_view ends) {
    for (const std::string& text : Texts(screen)) {
      if (text.starts_with(begins) && text.ends_with(ends)) {
        return text;
      }
    }
    return {};
  }
  // A new game's coal mine, its two trains at home.
  void OpenTheCoalMineOfANewGame() {
    Start();
    ClaimUntilMap();
    Send("tap CoalMine");
    Send("until MineState");
    Send("wait 1");
  }
  // Sends both trains of a new game's coal mine and opens the dispatchers' window once both are back, each card
  // offering its collect.
  void OpenTheDispatchersWithBothTrainsBack() {
    OpenTheCoalMineOfANewGame();
    for (int train = 0; train < 2; ++train) {
      const JsonObject mine = Look();
      const std::vector<const JsonObject*> sends = Targets(mine, "send");
      ASSERT_FALSE(sends.empty());
      TapAt(*sends.front());
      Send("wait 1");
    }
    Send("back");
    Send("until MainState");
    Send("wait 15");
    Send("tap open");
    Send("until TrainDispatcherState");
  }
  static double X(const JsonObject& target) { return target.at("x").to_number<double>(); }
  static double Y(const JsonObject& target) { return target.at("y").to_number<double>(); }
  // The achievements' titles in the order of their cards.
  static std::vector<std::string> Achievements(const JsonObject& screen) {
    std::vector<std::string> titles;
    for (const std::string& text : Texts(screen)) {
      if (text == "Dispatcher" || text == "Miner" || text == "Builder" || text == "Engineer") {
        titles.push_back(text);
      }
    }
    return titles;
  }
  // Where each achievement's claim button stands, in the order of the cards, and whether it takes the claim: one of a
  // stage not reached yet takes a press only to say so.
  static std::vector<std::string> Claims(const JsonObject& screen) {
    std::vector<std::string> claims;
    for (const JsonObject* claim : Targets(screen, "AchievementClaim")) {
      const bool open = claim->at("enabled") == true && claim->at("refused") != true;
      claims.push_back(fmt::format("{:.0f},{:.0f}{}", X(*claim), Y(*claim), open ? " open" : ""));
    }
    return claims;
  }
};

// The dispatchers' window leads to the shop's dispatchers; back from the shop the window shows again, and once closed
// it stays closed when the player leaves the map for another screen and comes back.
TEST_F(TruthfulButtons, TheDispatchersWindowOnceClosedStaysClosed) {
  Start();
  ClaimUntilMap();
  Send("tap open");
  Send("until TrainDispatcherState");
  EXPECT_TRUE(Shows(Look(), "Hire a dispatcher"));
  Send("tap buy");
  Send("until ShopScreenState");
  const JsonObject shop = Look();
  EXPECT_TRUE(Shows(shop, "A dispatcher of your own")) << "the shop opens on its dispatchers";
  EXPECT_EQ(CountTargets(shop, "Buy_Dispatcher"), 1);
  Send("back");
  Send("until TrainDispatcherState");
  Send("tap DispatcherClose");
  Send("until MainState");
  EXPECT_THAT(Look().at("windows").as_array(), IsEmpty());

  Send("tap Warehouse");
  Send("until WarehouseState");
  Send("back");
  Send("until MainState");
  Send("wait 1");
  const JsonObject map = Look();
  EXPECT_EQ(map.at("screen"), "MainState");
  EXPECT_THAT(map.at("windows").as_array(), IsEmpty()) << "the closed window did not come back";
  Quit();
}

// A purchase the player cannot pay asks nothing and says what is missing; a video no provider can show is not offered
// as if it could be, and its button says so.
TEST_F(TruthfulButtons, ARefusedPurchaseSaysWhyAndAVideoThatCannotBeShownIsNotOffered) {
  Start();
  ASSERT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  ASSERT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
  // The level's bonus video cannot be shown: its button says so, and the level's reward is still there to claim.
  Send("wait 1");
  Send("tap watch");
  Send("wait 0.5");
  const JsonObject levelUp = Look();
  EXPECT_TRUE(Shows(levelUp, "No video is available right now. Try again later."));
  EXPECT_EQ(levelUp.at("screen"), "LevelUpRewardScreenState");
  ClaimUntilMap();
  Send("tap megaBox");
  Send("until MegaBoxState");
  EXPECT_TRUE(Shows(Look(), "Each stage opens with a video, and no video can be shown right now."));
  Send("back");
  Send("until MainState");
  Send("tap shop");
  Send("until ShopScreenState");
  Send("tap ShopTab_Dispatchers");
  Send("wait 1");
  Send("tap Buy_Dispatcher");
  Send("wait 0.5");
  JsonObject shop = Look();
  EXPECT_THAT(shop.at("dialogs").as_array(), IsEmpty()) << "no question before a purchase that cannot be paid";
  const std::string said = TextLike(shop, "You need ", " more Gems.");
  EXPECT_FALSE(said.empty()) << "the toast names the gems that are missing";
  // It stays readable for its full time.
  Send("wait 2.5");
  EXPECT_EQ(TextLike(Look(), "You need ", " more Gems."), said);

  Send("tap ShopTab_Gold");
  Send("wait 1");
  const JsonObject coins = Look();
  const std::vector<const JsonObject*> freeCoins = Targets(coins, "Buy_CoinsFree");
  ASSERT_EQ(freeCoins.size(), 1u);
  EXPECT_EQ(freeCoins[0]->at("refused"), true) << "the video that cannot be shown looks refused before the tap";
  Send("tap Buy_CoinsFree");
  Send("wait 0.5");
  EXPECT_TRUE(Shows(Look(), "No video is available right now. Try again later."));
  Quit();
}

// The train crate in the shop, which a new player cannot pay for yet, looks refused: a tap asks nothing, says how many
// gems are missing, and leaves the player in the shop with the gems untouched.
TEST_F(TruthfulButtons, TheTrainCrateWithoutTheGemsSaysWhatIsMissingAndAsksNothing) {
  Start();
  ClaimUntilMap();
  const std::int64_t gems = Saved(Gems);
  ASSERT_LT(gems, CratePrice);
  Send("tap shop");
  Send("until ShopScreenState");
  Send("tap ShopTab_Gacha");
  Send("wait 1");
  const JsonObject crates = Look();
  const std::vector<const JsonObject*> buy = Targets(crates, "Buy_Gacha Trains Basic Colorado");
  ASSERT_EQ(buy.size(), 1u);
  EXPECT_EQ(buy[0]->at("refused"), true);
  for (int tap = 0; tap < 2; ++tap) {
    TapAt(*buy[0]);
    Send("wait 0.5");
    const JsonObject shop = Look();
    EXPECT_THAT(shop.at("dialogs").as_array(), IsEmpty()) << "no question before a purchase that cannot be paid";
    EXPECT_EQ(shop.at("screen"), "ShopScreenState");
    EXPECT_EQ(TextLike(shop, "You need ", " more Gems."), fmt::format("You need {} more Gems.", CratePrice - gems))
        << "tap " << tap;
    Send("wait 3");
  }
  EXPECT_EQ(Saved(Gems), gems);
  Quit();
}

// A speed-up offers its video only where one can be shown: with no provider to fill it the dialog's video button has
// the refused look from the start, and a tap on it says why and finishes nothing; the paid choice still stands.
TEST_F(TruthfulButtons, ASpeedUpsVideoThatCannotBeShownLooksRefusedAndSaysWhy) {
  OpenTheCoalMineOfANewGame();
  const JsonObject mine = Look();
  const std::vector<const JsonObject*> sends = Targets(mine, "send");
  ASSERT_FALSE(sends.empty());
  TapAt(*sends.front());
  Send("wait 1");
  Send("tap speedup");
  Send("wait 1");
  JsonObject dialog = Look();
  ASSERT_THAT(dialog.at("dialogs").as_array(), testing::Contains(JsonValue("SpeedupDialog")));
  const std::vector<const JsonObject*> video = Targets(dialog, "video");
  ASSERT_EQ(video.size(), 1u);
  EXPECT_EQ(video[0]->at("refused"), true) << "the video choice looks refused";
  const std::vector<const JsonObject*> pay = Targets(dialog, "pay");
  ASSERT_EQ(pay.size(), 1u);
  EXPECT_EQ(pay[0]->at("refused"), false);
  TapAt(*video[0]);
  Send("wait 0.5");
  dialog = Look();
  EXPECT_TRUE(Shows(dialog, "No video is available right now. Try again later."));
  EXPECT_THAT(dialog.at("dialogs").as_array(), testing::Contains(JsonValue("SpeedupDialog")))
      << "the question stands: nothing was finished";
  Quit();
}

// The fortune wheel's tiles only show what they hold: a tile's picture is no button, so a tap on it reaches nothing
// that would give under the finger and do nothing, and the wheel's own buttons stay there to be pressed.
TEST_F(TruthfulButtons, TheWheelsTilesShowWhatTheyHoldAndTakeNoPress) {
  Start();
  ClaimUntilMap();
  Send("tap shop");
  Send("until ShopScreenState");
  Send("tap ShopTab_FortuneWheel");
  Send("wait 1");
  Send("tap ShopOpenFortuneWheel");
  Send("until FortuneWheelState");
  Send("wait 0.5");
  const JsonObject wheel = Look();
  for (const JsonObject* picture : Targets(wheel, "picturePress")) {
    EXPECT_EQ(picture->at("enabled"), false) << "a tile's picture at " << X(*picture) << "," << Y(*picture);
  }
  // The top tile's picture stands above the spin button at the hub.
  const std::vector<const JsonObject*> spin = Targets(wheel, "FortuneWheelSpinPremium");
  ASSERT_EQ(spin.size(), 1u);
  const JsonObject tapped = Send(fmt::format("tap {:.0f} {:.0f}", X(*spin[0]), Y(*spin[0]) + 245));
  EXPECT_NE(tapped.at("hit"), JsonValue("picture/picturePress"));
  Send("wait 0.5");
  const JsonObject after = Look();
  EXPECT_EQ(after.at("screen"), "FortuneWheelState");
  EXPECT_THAT(after.at("dialogs").as_array(), IsEmpty());
  Quit();
}

// A card stays where it is while the pointer that sent its train is over the list: the other train's send button does
// not slide under it.
TEST_F(TruthfulButtons, ATrainCardStaysUnderThePointerAfterASend) {
  OpenTheCoalMineOfANewGame();
  const JsonObject before = Look();
  const std::vector<const JsonObject*> sends = Targets(before, "send");
  ASSERT_EQ(sends.size(), 2u);
  const double tapped = sends[0]->at("x").to_number<double>();
  const double other = sends[1]->at("x").to_number<double>();
  TapAt(*sends[0]);
  Send("wait 4");
  const JsonObject after = Look();
  const std::vector<const JsonObject*> left = Targets(after, "send");
  ASSERT_EQ(left.size(), 1u) << "one train went";
  EXPECT_NEAR(left[0]->at("x").to_number<double>(), other, 1) << "the other card did not move under the pointer";
  EXPECT_GT(std::abs(left[0]->at("x").to_number<double>() - tapped), 100);
  Quit();
}

// In the dispatchers' window a collected card leaves its place empty while the pointer that tapped it is over the
// row, also past the moment a touch would hold it: the other train's Collect stays where it was, and the freed
// dispatcher's card comes after it. Once the pointer
// leaves, the cards glide together, and a press during the glide collects nothing.
TEST_F(TruthfulButtons, ADispatchersCardStaysUnderThePointerDuringACollectAndTakesNoPressWhileItGlides) {
  OpenTheDispatchersWithBothTrainsBack();
  const JsonObject before = Look();
  const std::vector<const JsonObject*> collects = Targets(before, "collect");
  ASSERT_EQ(collects.size(), 2u) << testing::PrintToString(Texts(before));
  const double tapped = X(*collects[0]);
  const double other = X(*collects[1]);
  const double y = collects[1]->at("y").to_number<double>();
  TapAt(*collects[0]);
  for (int look = 1; look <= 20; ++look) {
    Send("wait 0.1");
    const JsonObject window = Look();
    for (const JsonObject* collect : Targets(window, "collect")) {
      EXPECT_TRUE(std::abs(X(*collect) - tapped) < 1 || std::abs(X(*collect) - other) < 1)
          << "a Collect stood at " << X(*collect) << " " << look * 0.1 << " s after the tap";
    }
  }
  const JsonObject held = Look();
  const std::vector<const JsonObject*> left = Targets(held, "collect");
  ASSERT_EQ(left.size(), 1u) << "one train was collected";
  EXPECT_NEAR(X(*left[0]), other, 1) << "the other card did not move under the pointer";
  EXPECT_TRUE(Shows(held, "Waiting for a train")) << "the freed dispatcher's card came";

  // Over the window's title, away from the cards.
  Send("hover 960 900");
  Send("wait 0.1");
  EXPECT_EQ(CountTargets(Look(), "collect"), 0) << "a gliding card takes no press";
  Send(fmt::format("tap {} {}", other, y));
  Send("wait 1");
  const JsonObject after = Look();
  EXPECT_THAT(after.at("windows").as_array(), testing::Contains(JsonValue("TrainDispatcherState")))
      << "the last train is still to collect";
  const std::vector<const JsonObject*> moved = Targets(after, "collect");
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_GT(std::abs(X(*moved[0]) - other), 100) << "the row closed up once the pointer had gone";
  Quit();
}

// A claimed achievement's card keeps its place while the pointer that claimed it is over the list, also past the moment
// a touch would hold it, though its stage is no longer complete and the list leads with the complete ones. Once the
// pointer leaves, the other complete one rises to the front, the cards glide there, and a press during the glide claims
// nothing.
TEST_F(TruthfulButtons, AClaimedAchievementStaysUnderThePointerAndTheListReSortsOnceItLeaves) {
  // 30 trains sent and 112 resources mined: the first stages of the dispatcher's and the miner's are both complete.
  StartFrom("shaft_built", "2027-01-04T14:00:00Z");
  Send("until QuestState");
  Send("tap Achievements");
  Send("wait 1");
  const JsonObject before = Look();
  ASSERT_THAT(Achievements(before), testing::ElementsAre("Miner", "Dispatcher", "Builder", "Engineer"));
  const std::vector<const JsonObject*> claims = Targets(before, "AchievementClaim");
  ASSERT_EQ(claims.size(), 4u);
  ASSERT_EQ(claims[0]->at("enabled"), true);
  ASSERT_EQ(claims[1]->at("enabled"), true);
  const double dispatcherX = X(*claims[1]);
  const double dispatcherY = Y(*claims[1]);
  const std::int64_t coins = Saved(Coins);

  TapAt(*claims[0]);
  std::vector<std::string> held = Claims(before);
  held[0] = fmt::format("{:.0f},{:.0f}", X(*claims[0]), Y(*claims[0]));
  for (int look = 1; look <= 20; ++look) {
    Send("wait 0.1");
    const JsonObject list = Look();
    EXPECT_THAT(Achievements(list), testing::ElementsAre("Miner", "Dispatcher", "Builder", "Engineer"))
        << look * 0.1 << " s after the claim";
    // The claimed button may lie under its coins on their way to the counter, but it stands nowhere else.
    const std::vector<std::string> shown = Claims(list);
    for (const std::string& claim : shown) {
      EXPECT_THAT(held, testing::Contains(claim))
          << "a card moved under the pointer " << look * 0.1 << " s after the claim";
    }
    EXPECT_THAT(shown, testing::Contains(held[1])) << "the dispatcher's claim stayed where it was seen";
  }

  // Over the screen's title bar, away from the cards: at the next look the cards are on their way.
  Send("hover 960 1014");
  std::optional<JsonObject> gliding;
  for (int look = 0; look < 10 && !gliding; ++look) {
    Send("wait 0.05");
    JsonObject list = Look();
    if (Achievements(list) != Achievements(before)) {
      gliding = std::move(list);
    }
  }
  ASSERT_TRUE(gliding) << "the list re-sorted once the pointer had gone";
  EXPECT_THAT(Achievements(*gliding), testing::ElementsAre("Dispatcher", "Miner", "Builder", "Engineer"))
      << "the complete one rose";
  EXPECT_THAT(Targets(*gliding, "AchievementClaim"), IsEmpty()) << "a gliding card takes no press";
  // Where the dispatcher's claim stood, which its card is leaving.
  Send(fmt::format("tap {} {}", dispatcherX, dispatcherY));
  Send("wait 1");
  const JsonObject after = Look();
  EXPECT_THAT(Achievements(after), testing::ElementsAre("Dispatcher", "Miner", "Builder", "Engineer"));
  EXPECT_EQ(Claims(after), (std::vector<std::string>{fmt::format("{:.0f},{:.0f} open", X(*claims[0]), Y(*claims[0])),
                                                     fmt::format("{:.0f},{:.0f}", dispatcherX, dispatcherY),
                                                     Claims(before)[2], Claims(before)[3]}))
      << "the cards took their new places, and the dispatcher's is still to claim";
  EXPECT_EQ(Saved(Coins), coins + 300) << "the miner's reward alone";
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

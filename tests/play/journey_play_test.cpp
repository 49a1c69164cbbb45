// A new player's first session, played as a person plays it through lumex-drive: the welcome gift is taken and its
// experience reaches the second level, whose reward is taken too; the map appears, the first mine is tapped, two trains
// go there and come back, their coal fills the warehouse, the mine is upgraded, and after a restart over the same save
// it is all still there. The day's login tab shows before the map. On the way it opens the settings, asks the price of
// a speed-up and is asked before leaving. Nothing is logged as an error and no text key shows on the way.
#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class Journey : public DrivePlay {
 protected:
  // Taps the first mine's pin on the map, as a player reaches it.
  void TapTheMine(const JsonObject& map) {
    ASSERT_EQ(CountTargets(map, "CoalMine"), 1) << "the coal mine's pin is on the map";
    Send("tap CoalMine");
    Send("until MineState");
  }

  // Runs a second at a time until the screen offers a target of that name; the screen then.
  JsonObject WaitForTarget(std::string_view name, int seconds) {
    for (int second = 0; second < seconds; ++second) {
      JsonObject screen = Send("screen");
      if (CountTargets(screen, name) > 0) {
        return screen;
      }
      Send("wait 1");
    }
    ADD_FAILURE() << "no target " << name << " after " << seconds << " s";
    return Send("screen");
  }
};

TEST_F(Journey, ANewPlayersGiftLevelUpTripsUpgradeAndRestart) {
  Start();
  // The loading and map-loading screens run first; before the map, the episode's welcome gift is given.
  // Without a tutorial the day's login reward waits on its tab of the quests, which shows among these first screens.
  JsonObject login;
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState", &login).at("ok"), true) << drive->LogTail();
  JsonObject gift = Look();
  EXPECT_TRUE(Shows(gift, "Welcome to Colorado!"));
  EXPECT_TRUE(Shows(gift, "200")) << "coins";
  EXPECT_TRUE(Shows(gift, "40")) << "experience";
  Send("tap claim");

  // Its experience reaches the second level, whose reward comes next; taken, the map appears with it all.
  EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState", &login).at("ok"), true) << drive->LogTail();
  JsonObject levelUp = Look();
  EXPECT_TRUE(Shows(levelUp, "Level up!"));
  EXPECT_TRUE(Shows(levelUp, "2"));
  EXPECT_TRUE(Shows(levelUp, "200")) << "the level's coins";
  Send("tap claim");
  EXPECT_EQ(UntilMap(*drive, &login).at("ok"), true) << drive->LogTail();
  ASSERT_FALSE(login.empty()) << "the day's login tab showed before the map";
  for (const JsonValue& text : login.at("texts").as_array()) {
    EXPECT_FALSE(LooksLikeTextKey(text.as_string())) << "a text key on the login tab: " << text;
  }
  EXPECT_TRUE(Shows(login, "Daily rewards"));
  EXPECT_TRUE(Shows(login, "Day 1"));
  EXPECT_EQ(CountTargets(login, "DailyLoginClaim"), 1);
  // The counters count up as the rewards land in them.
  Send("wait 3");
  JsonObject map = Look();
  EXPECT_TRUE(Shows(map, "900")) << "500 starting coins, 200 from the gift and 200 from the level: "
                                 << boost::json::serialize(map);
  EXPECT_TRUE(Shows(map, "65")) << "50 starting gems, 10 and 5";

  // The settings open over the map in words, and the back key closes them.
  Send("tap settings");
  Send("wait 1");
  const JsonObject settings = Look();
  EXPECT_THAT(settings.at("dialogs").as_array(), testing::SizeIs(1));
  for (const char* shown : {"Settings", "Music", "Sounds", "Notifications", "Language"}) {
    EXPECT_TRUE(Shows(settings, shown)) << shown;
  }
  EXPECT_EQ(CountTargets(settings, "musicToggle"), 1);
  Send("back");
  Send("wait 1");
  EXPECT_THAT(Look().at("dialogs").as_array(), IsEmpty());

  TapTheMine(map);
  JsonObject mine = WaitForTarget("send", 2);
  EXPECT_TRUE(Shows(mine, "Coal Mine"));
  ASSERT_EQ(CountTargets(mine, "send"), 2) << "two trains wait to be sent";
  Look();

  // Two trains go; each row then offers to speed its trip up.
  Send("tap send");
  Send("wait 1");
  Send("tap send");
  Send("wait 1");
  mine = Look();
  EXPECT_EQ(CountTargets(mine, "send"), 0);
  EXPECT_EQ(CountTargets(mine, "speedup"), 2);

  // A trip's speed-up asks first and names its price in gems; closed, it costs nothing.
  Send("tap speedup");
  Send("wait 1");
  const JsonObject speedup = Look();
  EXPECT_TRUE(Shows(
      speedup, "Speed up this trip? Pay the price to bring the train in at once, or watch a video to speed it up."));
  EXPECT_TRUE(Shows(speedup, "1")) << "a gem for the seconds left";
  EXPECT_EQ(CountTargets(speedup, "pay"), 1);
  Send("back");
  Send("wait 1");
  EXPECT_THAT(Look().at("dialogs").as_array(), IsEmpty());

  // Back after their ten seconds, they are collected one by one, and the warehouse fills with their coal.
  WaitForTarget("collect", 15);
  for (int tries = 0; tries < 6 && CountTargets(Send("screen"), "collect") > 0; ++tries) {
    Send("tap collect");
    Send("wait 2");
  }
  mine = Look();
  EXPECT_EQ(CountTargets(mine, "collect"), 0);
  EXPECT_TRUE(Shows(mine, "16")) << "two loads of eight in the warehouse";

  // The upgrade asks first, with its price and what it brings, and is paid from the coins once the player agrees.
  Send("tap upgrade");
  Send("wait 1");
  mine = Look();
  EXPECT_THAT(Texts(mine), testing::IsSupersetOf({"Upgrade Coal Mine?", "Coins", "242", "Holds 24 > ", "40"}));
  EXPECT_TRUE(Shows(mine, "900")) << "nothing is charged before the player agrees";
  Send("tap withoutIcon");
  Send("wait 2");
  mine = Look();
  EXPECT_TRUE(Shows(mine, "Level 2"));
  EXPECT_TRUE(Shows(mine, "658")) << "900 coins less the upgrade's 242";

  Send("back");
  Send("until MainState");
  // The top bar's warehouse opens the warehouse, which holds the coal.
  Send("tap MainWarehouseWidget/press");
  Send("until WarehouseState");
  const JsonObject warehouse = Look();
  EXPECT_TRUE(Shows(warehouse, "Coal"));
  EXPECT_TRUE(Shows(warehouse, "16"));
  Send("back");
  Send("until MainState");
  // The back key on the map asks before the game is left; staying keeps the map.
  Send("back");
  Send("wait 1");
  const JsonObject leaving = Look();
  EXPECT_TRUE(Shows(leaving, "Leave the railway?"));
  EXPECT_TRUE(Shows(leaving, "Your trains keep running while you are away."));
  EXPECT_EQ(CountTargets(leaving, "leave"), 1);
  Send("tap stay");
  Send("wait 1");
  EXPECT_THAT(Look().at("dialogs").as_array(), IsEmpty());
  Quit();

  // Opened again, the game has kept it all, and gives neither the gift nor the level's reward twice.
  Start();
  EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
  map = Look();
  EXPECT_TRUE(Shows(map, "658"));
  EXPECT_TRUE(Shows(map, "65"));
  TapTheMine(map);
  mine = WaitForTarget("upgrade", 2);
  EXPECT_TRUE(Shows(mine, "Level 2"));
  EXPECT_TRUE(Shows(mine, "16"));
  EXPECT_TRUE(Shows(mine, "658"));
  Send("back");
  Send("until MainState");
  // The mine opens by its link as well, as from a notification.
  Send("link MainState/MineState=501");
  Send("until MineState");
  EXPECT_TRUE(Shows(Look(), "Level 2"));
  Quit();
  ExpectFirstHourAnswersRecorded(DriveLog());
}

// The dispatchers' window, opened from the map's panel: two free dispatchers at first, then the two trains sent to the
// coal mine counting down and turning to collect; while the first one's coal flies the warehouse counter stands in for
// the close button, and collecting the last closes the window.
TEST_F(Journey, TheDispatchersWindowFollowsTwoTripsAndClosesWithTheLastCollect) {
  Start();
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
  EXPECT_TRUE(Shows(Look(), "0/2")) << "the map's panel counts the dispatchers out";
  Send("tap open");
  Send("until TrainDispatcherState");
  JsonObject window = Look();
  const JsonArray& texts = window.at("texts").as_array();
  EXPECT_EQ(std::count(texts.begin(), texts.end(), JsonValue("Waiting for a train")), 2);
  Send("tap DispatcherClose");
  Send("until MainState");

  TapTheMine(Look());
  WaitForTarget("send", 2);
  Send("tap send");
  Send("wait 1");
  Send("tap send");
  Send("wait 1");
  Send("back");
  Send("until MainState");
  EXPECT_TRUE(Shows(Look(), "2/2"));
  Send("tap open");
  Send("until TrainDispatcherState");
  window = Look();
  EXPECT_EQ(CountTargets(window, "speedup"), 2) << "both trains are on their way";
  EXPECT_TRUE(Shows(window, "Old Sorrel"));
  EXPECT_TRUE(Shows(window, "Bluebird"));
  EXPECT_TRUE(Shows(window, "+8")) << "what a trip brings";

  window = WaitForTarget("collect", 15);
  Send("wait 2");
  EXPECT_EQ(CountTargets(Look(), "collect"), 2) << "both trips are over";
  Send("tap collect");
  Send("wait 0.1");
  window = Look();
  EXPECT_EQ(CountTargets(window, "DispatcherClose"), 1) << "the window keeps its close while the coal flies";
  EXPECT_EQ(CountTargets(window, "info"), 1);
  Send("wait 2");
  window = Look();
  EXPECT_EQ(CountTargets(window, "DispatcherClose"), 1);
  EXPECT_EQ(CountTargets(window, "collect"), 1);
  EXPECT_TRUE(Shows(window, "Waiting for a train"));

  Send("tap collect");
  Send("until MainState");
  Send("wait 2");
  const JsonObject map = Look();
  EXPECT_THAT(map.at("windows").as_array(), IsEmpty()) << "the last collect closed the window";
  EXPECT_TRUE(Shows(map, "16")) << "both loads are in the warehouse";
  EXPECT_TRUE(Shows(map, "0/2"));
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

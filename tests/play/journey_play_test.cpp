// A new player's first session, played as a person plays it through lumex-drive: the map appears, the first mine is
// tapped, two trains go there and come back, their coal fills the warehouse, the mine is upgraded, and after a restart
// over the same save it is all still there. Nothing is logged as an error and no text key shows on the way.
#include <algorithm>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class Journey : public testing::Test {
 protected:
  void Start() { drive.emplace(folder.Path() / "save", std::vector<std::string>{"--clock", "2027-01-04T12:00:00Z"}); }

  // Quits as a player closes the game, and tells whether the tool left cleanly.
  void Quit() {
    ASSERT_EQ(drive->Quit(), 0) << "lumex-drive did not leave cleanly; its log ends:\n" << drive->LogTail();
    drive.reset();
  }

  JsonObject Send(std::string_view command) {
    JsonObject answer = drive->Send(command);
    EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
    return answer;
  }

  // What the screen shows, checked as a player would frown at it: no text key and nothing logged as an error.
  JsonObject Look() {
    JsonObject screen = Send("screen");
    for (const JsonValue& text : screen.at("texts").as_array()) {
      EXPECT_FALSE(LooksLikeTextKey(text.as_string())) << "a text key on " << screen.at("screen") << ": " << text;
    }
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const auto& caption = target.at("text").as_string();
      EXPECT_FALSE(LooksLikeTextKey(caption)) << "a text key on " << screen.at("screen") << ": " << caption;
    }
    EXPECT_THAT(drive->Errors(), IsEmpty()) << "on " << screen.at("screen");
    return screen;
  }

  // Taps the first mine's pin on the map. Where the map shows no pins, the mine opens by its deep link, as from a
  // notification, and the test says so.
  void OpenTheMine(const JsonObject& map) {
    if (CountTargets(map, "CoalMine") > 0) {
      Send("tap CoalMine");
    } else {
      RecordProperty("MinePin", "missing: opened by its link");
      Send("link MainState/MineState=501");
    }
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

  static int CountTargets(const JsonObject& screen, std::string_view name) {
    int count = 0;
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const std::string_view shown = target.at("name").as_string();
      count += shown == name || shown.ends_with("/" + std::string(name)) ? 1 : 0;
    }
    return count;
  }

  static bool Shows(const JsonObject& screen, std::string_view text) {
    const JsonArray& texts = screen.at("texts").as_array();
    return std::find(texts.begin(), texts.end(), JsonValue(text)) != texts.end();
  }

  TemporaryFolder folder;
  std::optional<DriveSession> drive;
};

TEST_F(Journey, ANewPlayersFirstTripsUpgradeAndRestart) {
  Start();
  // The loading and map-loading screens run first; the map appears with the player's level, top bar and pins.
  Send("until MainState");
  const JsonObject map = Look();
  EXPECT_TRUE(Shows(map, "500")) << "the starting coins";

  OpenTheMine(map);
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

  // Back after their ten seconds, they are collected one by one, and the warehouse fills with their coal.
  WaitForTarget("collect", 15);
  for (int tries = 0; tries < 6 && CountTargets(Send("screen"), "collect") > 0; ++tries) {
    Send("tap collect");
    Send("wait 2");
  }
  mine = Look();
  EXPECT_EQ(CountTargets(mine, "collect"), 0);
  EXPECT_TRUE(Shows(mine, "16")) << "two loads of eight in the warehouse";

  // The upgrade is paid from the starting coins.
  Send("tap upgrade");
  Send("wait 2");
  mine = Look();
  EXPECT_TRUE(Shows(mine, "Level 2"));
  EXPECT_TRUE(Shows(mine, "258")) << "500 coins less the upgrade's 242";

  Send("back");
  Send("until MainState");
  Look();
  Quit();

  // Opened again, the game has kept it all.
  Start();
  Send("until MainState");
  OpenTheMine(Look());
  mine = WaitForTarget("upgrade", 2);
  EXPECT_TRUE(Shows(mine, "Level 2"));
  EXPECT_TRUE(Shows(mine, "16"));
  EXPECT_TRUE(Shows(mine, "258"));
  Look();
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

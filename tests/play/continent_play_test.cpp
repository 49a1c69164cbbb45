// The continent played through lumex-drive by taps, at level 8: from the map's switch-map button the player unlocks
// California from its pin, then Ohio, each map standing with its own pins, and goes back to Colorado by a tap that
// previews it and a second that switches to it. Nothing is logged as an error and no text key shows on the way.
#include <fstream>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

// The experience that level 8 starts at.
constexpr std::int64_t LevelEight = 744;

class ContinentPlay : public DrivePlay {
 protected:
  // A new player who has claimed the welcome gift and then grown to level 8.
  void GrowToLevelEight() {
    Start();
    EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true);
    Send("tap claim");
    EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true);
    Send("tap claim");
    EXPECT_EQ(UntilMap(*drive).at("ok"), true);
    Quit();
    auto json = boost::json::parse(ReadFile(Save() / "PlayerLevelTable.json")).as_object();
    for (auto& [id, record] : json["Data"].as_object()) {
      record.as_object()["Experience"] = LevelEight;
    }
    std::ofstream(Save() / "PlayerLevelTable.json") << boost::json::serialize(json);
  }

  // Runs the game until the map stands idle, taking on the way the rewards that a map gives on its first visit.
  void UntilTheMap() {
    for (int reward = 0; reward < 4; ++reward) {
      const JsonObject answer = UntilMap(*drive);
      if (answer.at("ok") == true) {
        return;
      }
      if (CountTargets(answer, "claim") == 0) {
        ADD_FAILURE() << "the map does not stand: " << boost::json::serialize(answer);
        return;
      }
      Send("tap claim");
    }
    ADD_FAILURE() << "the map does not stand after four rewards";
  }

  // Opens the continent from the map's switch-map button.
  JsonObject OpenTheContinent() {
    EXPECT_EQ(CountTargets(Look(), "continent"), 1) << "the map offers the continent";
    Send("tap continent");
    Send("until ContinentState");
    Send("wait 1");
    return Look();
  }

  // Taps a map's pin on the continent and waits for that map to stand.
  JsonObject GoTo(std::string_view map) {
    Send("tap MapPin_" + std::string(map));
    UntilTheMap();
    Send("wait 2");
    return Look();
  }

  // The names of the map's pins, the destinations the player can tap on the map.
  static std::vector<std::string> PinsOf(const JsonObject& map) {
    std::vector<std::string> pins;
    for (const JsonValue& target : map.at("targets").as_array()) {
      const std::string name(target.at("name").as_string());
      if (name.find("Mine") != std::string::npos || name.find("Refinery") != std::string::npos) {
        pins.push_back(name);
      }
    }
    return pins;
  }
};

TEST_F(ContinentPlay, UnlocksCaliforniaAndOhioFromTheirPinsAndGoesBackToColoradoByAPreviewAndASecondTap) {
  GrowToLevelEight();
  Start();
  UntilTheMap();
  Send("wait 2");
  const std::vector<std::string> colorado = PinsOf(Look());
  EXPECT_THAT(colorado, testing::Contains("CoalMine"));

  JsonObject continent = OpenTheContinent();
  for (const char* map : {"MapPin_Colorado", "MapPin_California", "MapPin_Ohio", "MapCard_California"}) {
    EXPECT_EQ(CountTargets(continent, map), 1) << map << ": " << boost::json::serialize(continent.at("targets"));
  }
  EXPECT_THAT(Texts(continent), testing::IsSupersetOf({"Colorado", "California", "Ohio", "Go to map"}));

  const std::vector<std::string> california = PinsOf(GoTo("California"));
  EXPECT_FALSE(california.empty());
  EXPECT_NE(california, colorado) << "California stands with its own pins";

  OpenTheContinent();
  const std::vector<std::string> ohio = PinsOf(GoTo("Ohio"));
  EXPECT_FALSE(ohio.empty());
  EXPECT_NE(ohio, california);
  EXPECT_NE(ohio, colorado);

  // Colorado is owned: the first tap only previews it, its mines in the panel.
  continent = OpenTheContinent();
  Send("tap MapPin_Colorado");
  Send("wait 1");
  continent = Look();
  EXPECT_EQ(continent.at("screen"), "ContinentState") << "a preview stays on the continent";
  EXPECT_EQ(CountTargets(continent, "MapCardOpen_Colorado"), 1) << "Colorado's card is the open one";
  EXPECT_EQ(CountTargets(continent, "MapCardOpen_Ohio"), 0);
  EXPECT_GE(CountTargets(continent, "ContinentMine"), 1) << "Colorado's mines in the panel";
  // Back on Colorado its pins stand again; the zone that a level opens may have opened since the first visit.
  EXPECT_THAT(PinsOf(GoTo("Colorado")), testing::IsSupersetOf(colorado)) << "the second tap goes back to Colorado";
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

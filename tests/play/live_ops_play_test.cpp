// The week's fair played through lumex-drive by taps, from a new game: while it is announced the map's grey event
// button tells when it opens; on its first running day, with fifteen trains sent since it began, the button opens the
// fair, whose explanation takes the back key after two seconds, a reached stage is claimed, the save's coins moving as
// answered, its grand prize shows its odds, and a stage's video asks for a video that the desktop does not have; the
// fair's pin opens its quest. A fair quest takes the coal that trains bring from the mine, and its claim shows its
// reward, whose coins reach the save; its trains drive out to the fair's pin.
#include <fstream>
#include <set>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Coins = 10;
constexpr std::int64_t TrainsSent = 5;
constexpr std::string_view FirstFairDay = "2027-01-05T12:00:00Z";

class LiveOpsPlay : public DrivePlay {
 protected:
  // Writes the count of trains sent into the save of a game that has quit.
  void SetTrainsSent(std::int64_t trains) {
    const auto path = Save() / "StatisticTable.json";
    auto json = boost::json::parse(ReadFile(path)).as_object();
    auto& records = json["Data"].as_object();
    const std::int64_t id = json["lastId"].to_number<std::int64_t>() + 1;
    json["lastId"] = id;
    const auto user = records.begin()->value().as_object().at("UserId");
    records[std::to_string(id)] = {
        {"Id", id}, {"StatisticDefinitionId", TrainsSent}, {"Value", trains}, {"UserId", user}};
    std::ofstream(path) << boost::json::serialize(json);
  }

  // Every idle train sent from a destination's screen; how many went.
  int SendAll() {
    int sent = 0;
    for (JsonObject screen = Send("screen"); sent < 6 && !Targets(screen, "send", "Send").empty();
         screen = Send("screen")) {
      TapAt(*Targets(screen, "send", "Send").front());
      Send("wait 1");
      ++sent;
    }
    return sent;
  }

  // Back on the map, once the offer that may pop up over it is closed.
  void BackToTheMap() {
    ASSERT_EQ(UntilMap(*drive).at("ok"), true);
    Send("wait 3");
    CloseOffers();
  }

  // One round at the coal mine: its trains sent, their trips over, each load collected into the warehouse.
  void MineRound() {
    Send("tap CoalMine");
    ASSERT_EQ(Send("until MineState").at("ok"), true);
    // The train cards rise into the tray.
    Send("wait 1");
    EXPECT_EQ(SendAll(), 2);
    Send("skip 25");
    Send("wait 1");
    for (JsonObject screen = Send("screen"); !Targets(screen, "collect").empty(); screen = Send("screen")) {
      TapAt(*Targets(screen, "collect").front());
      Send("wait 2");
    }
    Send("tap close");
    BackToTheMap();
  }
};

TEST_F(LiveOpsPlay, TheAnnouncedFairTellsWhenItOpensAndTheRunningFairPaysAReachedStage) {
  Start();
  const JsonObject map = ClaimUntilMap();
  ASSERT_EQ(CountTargets(map, "MainLiveOps"), 1) << "the fair is announced on the game's first day";
  Send("tap MainLiveOps");
  Send("wait 1");
  const JsonObject announced = Look();
  EXPECT_EQ(announced.at("screen"), "MainState") << "an announced fair has no screen yet";
  EXPECT_TRUE(Shows(announced, "The Rail Fair is coming"));
  Send("tap close");
  Send("wait 1");
  Quit();

  SetTrainsSent(15);
  Start(FirstFairDay);
  ASSERT_EQ(CountTargets(ClaimUntilMap(), "MainLiveOps"), 1);
  Send("tap MainLiveOps");
  ASSERT_EQ(Send("until LiveOpsState").at("ok"), true);
  EXPECT_EQ(CountTargets(Look(), "LiveOpsTutorialHide"), 1) << "the first visit explains the fair";
  Send("back");
  Send("wait 0.5");
  EXPECT_EQ(Look().at("screen"), "LiveOpsState") << "the explanation does not go in its first two seconds";
  Send("wait 2");
  Send("back");
  Send("wait 0.5");
  const JsonObject fair = Look();
  EXPECT_EQ(CountTargets(fair, "LiveOpsTutorialHide"), 0);
  EXPECT_TRUE(Shows(fair, "Rail Fair"));
  EXPECT_TRUE(Shows(fair, "0 / 15")) << "two stages reached, the third under way";

  Send("tap LiveOpsFinalOdds");
  Send("wait 1");
  const JsonObject odds = Look();
  EXPECT_TRUE(Shows(odds, "Odds"));
  EXPECT_TRUE(Shows(odds, "100%")) << "the grand prize is one prize";
  Send("tap close");
  Send("wait 1");

  const std::int64_t coins = Saved(Coins);
  const auto claims = Targets(fair, "LiveOpsClaimStage");
  ASSERT_FALSE(claims.empty());
  TapAt(*claims.front());
  Send("wait 2");
  EXPECT_EQ(Saved(Coins), coins + 300);
  Send("tap LiveOpsWatchVideo");
  Send("wait 0.5");
  EXPECT_TRUE(Shows(Look(), "No video is available right now. Try again later."));
  Send("wait 4");
  Send("tap LiveOpsClose");
  ASSERT_EQ(UntilMap(*drive).at("ok"), true);

  Send("tap FairStoves");
  ASSERT_EQ(Send("until LiveOpsEventQuestState").at("ok"), true);
  EXPECT_TRUE(Shows(Look(), "Deliver Coal to Fairground Kitchens"));
  Send("tap close");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Quit();
}

TEST_F(LiveOpsPlay, TrainsBringAFairQuestItsCoalAndItsClaimShowsTheQuestsReward) {
  Start(FirstFairDay);
  ClaimUntilMap();
  // Two rounds at the mine: 32 coal in the warehouse, more than the quest's 20.
  MineRound();
  MineRound();

  Send("tap FairStoves");
  ASSERT_EQ(Send("until LiveOpsEventQuestState").at("ok"), true);
  Send("wait 1");
  EXPECT_TRUE(Shows(Look(), "0/20"));
  EXPECT_EQ(SendAll(), 2);
  EXPECT_TRUE(Shows(Look(), "0+16/20")) << "two trains of 8 on their way";
  // The depot lets one train out at a time, so the second may set off a little after the first.
  std::set<std::int64_t> toTheFair;
  for (int second = 0; second < 20 && toTheFair.size() < 2; ++second) {
    Send("wait 1");
    const JsonObject trains = Send("trains");
    for (const JsonValue& train : trains.at("trains").as_array()) {
      if (train.as_object().at("route") == "LiveOps_Fair_1") {
        toTheFair.insert(train.as_object().at("id").as_int64());
      }
    }
  }
  EXPECT_EQ(toTheFair.size(), 2U) << "both trains leave the depot for the fair's pin";
  Send("skip 200");
  Send("wait 3");
  EXPECT_TRUE(Shows(Look(), "16/20")) << "delivered once their trip is over";
  EXPECT_EQ(SendAll(), 1) << "one train takes the last 4";
  Send("skip 200");
  Send("wait 3");
  const JsonObject done = Look();
  EXPECT_TRUE(Shows(done, "20/20"));
  ASSERT_EQ(CountTargets(done, "LiveOpsQuestClaim"), 1);

  const std::int64_t coins = Saved(Coins);
  Send("tap LiveOpsQuestClaim");
  ASSERT_EQ(Send("until QuestRewardScreenState").at("ok"), true);
  const JsonObject reward = Look();
  EXPECT_TRUE(Shows(reward, "Quest completed!"));
  EXPECT_TRUE(Shows(reward, "120"));
  Send("tap claim");
  ASSERT_EQ(UntilMap(*drive).at("ok"), true);
  EXPECT_EQ(Saved(Coins), coins + 120);
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

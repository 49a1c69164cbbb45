// A player at level ten on Colorado, as a tester makes one with the debug service, plays the trade post, the
// long-distance line and the branch office by tapping: a trade is previewed, sent and collected into the warehouse;
// a train goes down the line to a slot and comes back with its reward, the line is upgraded once and the next upgrade
// looked at; the office is too dear at first and then bought, and the player lands on California, where a restart keeps
// them. Nothing is logged as an error and no text key shows on the way.
#include <algorithm>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

class TradeOfficeLine : public DrivePlay {
 protected:
  void Start(std::string_view clock) { DrivePlay::Start(clock, {"--seed", "5"}); }

  // The targets of that name, or captioned so.
  static int CountNamedOrCaptioned(const JsonObject& screen, std::string_view name) {
    int count = 0;
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const std::string_view shown = target.at("name").as_string();
      const std::string_view text = target.at("text").as_string();
      count += shown == name || shown.ends_with("/" + std::string(name)) || text == name ? 1 : 0;
    }
    return count;
  }
  static bool ShowsPart(const JsonObject& screen, std::string_view part) {
    const JsonArray& texts = screen.at("texts").as_array();
    return std::ranges::any_of(texts, [&](const JsonValue& text) {
      return std::string_view(text.as_string()).find(part) != std::string_view::npos;
    });
  }

  // Taps a pin of the map and waits for its screen.
  void OpenFromPin(std::string_view pin, std::string_view screen) {
    Send("tap " + std::string(pin));
    Send("until " + std::string(screen));
    Send("wait 1");
  }
  void Close() {
    Send("tap close");
    EXPECT_EQ(Testing::UntilMap(*drive).at("ok"), true);
    Send("wait 1");
  }
};

TEST_F(TradeOfficeLine, TradesSendsDownTheLineUpgradesItBuysTheOfficeAndStaysOnCalifornia) {
  // The tester's save: a new player raised to level ten with 60 coal in the warehouse, through the debug service.
  Start("2027-01-04T12:00:00Z");
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true);
  ClaimUntilMap();
  Send(R"(request 9 3 {"ExperienceAmount":1500})");
  Send(R"(request 9 1 {"IsPayment":false,"Transaction":{"CurrencyDefinitionId":{"DefinitionId":101},"Amount":60}})");
  Quit();
  Start("2027-01-04T12:05:00Z");
  ClaimUntilMap();

  // The coal exchange stands south of the warehouse: the map is panned to it. Its card shows what a step asks and
  // gives, and each free train its preview of the trade.
  Send("drag 960 400 960 700");
  Send("wait 2");
  OpenFromPin("CoalExchange", "TradeDestinationState");
  JsonObject post = Look();
  EXPECT_TRUE(Shows(post, "Coal Exchange"));
  EXPECT_TRUE(Shows(post, "Trade at Coal Exchange"));
  EXPECT_TRUE(Shows(post, "6")) << "a train of ten units carries three steps of 3 coal, each for 2 copper ore";
  ASSERT_GT(CountNamedOrCaptioned(post, "send"), 0);
  Send("tap send");
  Send("wait 1");
  post = Look();
  EXPECT_TRUE(Shows(post, "51 (+6)")) << "the coal is paid, and the copper ore on its way has its room";
  Send("skip 31");
  Send("wait 1");
  ASSERT_EQ(CountNamedOrCaptioned(Send("screen"), "collect"), 1);
  Send("tap collect");
  // The card is free again at once, while the ore still flies to the top bar.
  Send("wait 0.4");
  const JsonObject collected = Send("screen");
  EXPECT_EQ(CountNamedOrCaptioned(collected, "collect"), 0) << "the collected card turned at once";
  EXPECT_EQ(CountNamedOrCaptioned(collected, "send"), 3) << "all three trains may go again";
  Send("wait 3.6");
  post = Look();
  EXPECT_EQ(CountNamedOrCaptioned(post, "collect"), 0);
  EXPECT_TRUE(Shows(post, "57")) << "the copper ore is in the warehouse: 51 coal and 6 ore";
  Close();

  // The line: its two slots with a reward and its time each, a train sent to the first and collected.
  OpenFromPin("WestCoastLine", "LongDistanceTravelState");
  JsonObject line = Look();
  EXPECT_TRUE(Shows(line, "Denver"));
  EXPECT_TRUE(Shows(line, "Salt Lake City"));
  EXPECT_FALSE(Shows(line, "Sacramento"));
  EXPECT_TRUE(ShowsPart(line, "23h ")) << "a day to earn each reward";
  EXPECT_TRUE(Shows(line, "15m")) << "each train's trip";
  ASSERT_EQ(CountNamedOrCaptioned(line, "send"), 3);
  Send("tap send");
  Send("wait 1");
  line = Look();
  EXPECT_EQ(CountNamedOrCaptioned(line, "send"), 2);
  Send("skip 901");
  Send("wait 1");
  ASSERT_EQ(CountNamedOrCaptioned(Send("screen"), "collect"), 1);
  Send("tap collect");
  Send("until BasicRewardScreenState");
  Look();
  Send("tap claim");
  Send("until LongDistanceTravelState");
  Send("wait 1");
  line = Look();
  EXPECT_EQ(CountNamedOrCaptioned(line, "collect"), 0);
  EXPECT_EQ(CountNamedOrCaptioned(line, "send"), 3) << "the train is back on the list";

  // The upgrade dialog names what each level adds; the first upgrade is paid from the coins.
  Send("tap upgrade");
  Send("wait 1");
  JsonObject dialog = Look();
  EXPECT_THAT(dialog.at("dialogs").as_array(), testing::ElementsAre("Office_Popup_ConfirmPurchase_Flexible"))
      << "a dialog is named by its prefab";
  EXPECT_TRUE(Shows(dialog, "Level: 1  -> 2"));
  EXPECT_TRUE(Shows(dialog, "Long destination slot: +1"));
  EXPECT_TRUE(Shows(dialog, "Reward slot: +1"));
  EXPECT_TRUE(Shows(dialog, "Travel time: 10% faster"));
  EXPECT_TRUE(Shows(dialog, "500"));
  Send("tap withIcon");
  Send("wait 2");
  line = Look();
  EXPECT_TRUE(Shows(line, "Sacramento")) << "the third slot";
  EXPECT_TRUE(Shows(line, "13m 30s")) << "the trips are 10% shorter";
  Send("tap upgrade");
  Send("wait 1");
  dialog = Look();
  EXPECT_TRUE(Shows(dialog, "Level: 2  -> 3"));
  EXPECT_TRUE(Shows(dialog, "Travel time: 10% faster")) << "0.9 to 0.8 is 10% faster as well";
  EXPECT_TRUE(Shows(dialog, "1500"));
  Send("back");
  Send("wait 1");
  Close();

  // The office asks 4,600 coins, which the player does not have yet: every level's reward has brought more than that
  // by now, so most of them go elsewhere first, and the game starts again to read the balance.
  Send(R"(request 9 1 {"IsPayment":true,"Transaction":{"CurrencyDefinitionId":{"DefinitionId":10},"Amount":3000}})");
  Quit();
  Start("2027-01-04T12:30:00Z");
  ClaimUntilMap();
  OpenFromPin("BranchOffice1", "BranchOfficeState");
  JsonObject office = Look();
  EXPECT_TRUE(Shows(office, "Unlock Office"));
  EXPECT_TRUE(Shows(office, "Unlocks next episode"));
  EXPECT_TRUE(Shows(office, "4600"));
  Send("tap unlock");
  Send("wait 1");
  office = Look();
  // The refused button names what is missing.
  const std::vector<std::string> said = Texts(office);
  EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& text) {
    return text.starts_with("You need ") && text.ends_with(" more Coins.");
  })) << "the coins the office still asks";
  Close();
  Send(R"(request 9 1 {"IsPayment":false,"Transaction":{"CurrencyDefinitionId":{"DefinitionId":10},"Amount":5000}})");
  Quit();

  Start("2027-01-04T13:00:00Z");
  ClaimUntilMap();
  OpenFromPin("BranchOffice1", "BranchOfficeState");
  Send("tap unlock");
  // California greets the player with its welcome gift before its map, and the office's word says where they went.
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true);
  const JsonObject welcome = Send("screen");
  EXPECT_TRUE(Shows(welcome, "Welcome to California!"));
  EXPECT_TRUE(Shows(welcome, "The branch office is yours. Next stop: California!"));
  const JsonObject california = ClaimUntilMap();
  EXPECT_EQ(CountNamedOrCaptioned(california, "BranchOffice2"), 1) << "the next map's office";
  EXPECT_EQ(CountNamedOrCaptioned(california, "BranchOffice1"), 0);
  EXPECT_EQ(CountNamedOrCaptioned(california, "CoalMine"), 0);
  Quit();

  // A restart stays on California.
  Start("2027-01-04T13:10:00Z");
  const JsonObject again = ClaimUntilMap();
  EXPECT_EQ(CountNamedOrCaptioned(again, "BranchOffice2"), 1);
  EXPECT_EQ(CountNamedOrCaptioned(again, "CoalMine"), 0);
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

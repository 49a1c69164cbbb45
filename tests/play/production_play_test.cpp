// Colorado's steel refinery and the continent's factory played through lumex-drive by taps, at level 8 with the inputs
// in stock: the refinery's pin opens its first input's send bar, trains deliver both inputs, a run is started, finished
// for gems and claimed, a slot bought and the refinery upgraded; before that, its refused Produce and its locked lines
// say what stands in the way. Colorado's locked factory pin opens nothing; on Ohio,
// its machine works finished, the factory's pin opens the factory: a recipe is run, one queued and hurried into
// storage, the storage claimed and a queue place bought. The save follows each step, nothing is logged as an error and
// no text key shows on the way.
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Gems = 9;
constexpr std::int64_t Coins = 10;
constexpr std::int64_t Steel = 121;
constexpr std::int64_t Tools = 130;
// The experience that level 8 starts at.
constexpr std::int64_t LevelEight = 744;

class ProductionPlay : public DrivePlay {
 protected:
  ProductionPlay() : DrivePlay(Captions::Unchecked) {}

  static bool Has(const JsonObject& screen, std::string_view name) {
    for (const JsonValue& target : screen.at("targets").as_array()) {
      if (target.at("name").as_string() == name) {
        return true;
      }
    }
    return false;
  }

  // Taps the first target of that name, however the screen tells apart several of it.
  void TapFirst(std::string_view name) {
    const JsonObject screen = Send("screen");
    for (const JsonValue& value : screen.at("targets").as_array()) {
      const std::string_view shown = value.at("name").as_string();
      if (shown == name || shown.ends_with("/" + std::string(name))) {
        TapAt(value.as_object());
        return;
      }
    }
    ADD_FAILURE() << "no " << name << " to tap";
  }

  void Edit(const char* table, const std::function<void(boost::json::object&)>& change) const {
    auto json = boost::json::parse(ReadFile(Save() / table)).as_object();
    change(json);
    std::ofstream(Save() / table) << boost::json::serialize(json);
  }

  JsonObject Record(const char* table) const {
    const auto json = boost::json::parse(ReadFile(Save() / table)).as_object();
    return json.at("Data").as_object().begin()->value().as_object();
  }

  // A new player who has claimed the welcome gift, then grown to level 8 with Colorado's zones open, and holding what
  // the refinery's and the factory's runs and purchases take.
  void GrowToLevelEight() {
    Start();
    EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true);
    Send("tap claim");
    EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true);
    Send("tap claim");
    EXPECT_EQ(UntilMap(*drive).at("ok"), true);
    ASSERT_EQ(drive->Quit(), 0);
    drive.reset();
    Edit("PlayerLevelTable.json", [](auto& json) {
      for (auto& [id, record] : json["Data"].as_object()) {
        record.as_object()["Experience"] = LevelEight;
      }
    });
    Edit("MapTable.json", [](auto& json) {
      for (auto& [id, map] : json["Data"].as_object()) {
        for (auto& zone : map.as_object()["Zones"].as_array()) {
          zone.as_object()["IsUnlocked"] = true;
        }
      }
    });
    Edit("RefinerysTable.json", [](auto& json) {
      for (auto& [id, refinery] : json["Data"].as_object()) {
        refinery.as_object()["Unlocked"] = true;
      }
    });
    Edit("CurrenciesTable.json", [](auto& json) {
      auto& data = json["Data"].as_object();
      const auto userId = data.begin()->value().at("UserId").as_int64();
      std::int64_t last = json["lastId"].as_int64();
      // Coins, gems, coal, iron ore, timber and steel, with room left in the warehouse for what is made.
      for (const auto [currency, amount] :
           {std::pair{Coins, 20000}, {Gems, 500}, {101, 30}, {102, 40}, {106, 20}, {Steel, 30}}) {
        bool found = false;
        for (auto& [key, record] : data) {
          if (record.at("CurrencyDefinitionId").as_int64() == currency) {
            record.as_object()["Amount"] = amount;
            found = true;
          }
        }
        if (!found) {
          ++last;
          data[std::to_string(last)] = boost::json::object{
              {"Id", last}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", userId}};
        }
      }
      json["lastId"] = last;
    });
  }
};

TEST_F(ProductionPlay, TheSteelRefineryIsFedByTrainRunsASlotForGemsIsClaimedBoughtAndUpgraded) {
  GrowToLevelEight();
  Start();
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Send("wait 2");
  Send("tap SteelRefinery");
  Send("until RefineryState");
  Send("wait 1");
  const JsonObject opened = Look();
  EXPECT_THAT(Texts(opened), testing::Contains("Send trains to Steel refinery")) << "the first input's bar is open";
  EXPECT_THAT(Texts(opened), testing::Contains("/ 40"));

  // A train to each input, both arrived. A sent card turns to its trip at once, while its pass points still fly.
  Send("tap Card/send");
  Send("wait 0.5");
  EXPECT_THAT(Texts(Send("screen")), testing::Contains("Speed up")) << "the sent card shows its trip";
  Send("wait 0.5");
  Send("tap secondInput/send");
  Send("wait 1");
  Send("tap Card/send");
  Send("wait 30");
  const JsonObject fed = Look();
  EXPECT_THAT(Texts(fed), testing::Contains("8")) << "the iron ore delivered";
  EXPECT_EQ(Saved(102), 32);
  EXPECT_EQ(Saved(101), 22);

  Send("tap produce");
  Send("wait 2");
  const JsonObject running = Look();
  ASSERT_TRUE(Has(running, "speedUp")) << "a running slot offers to finish now";
  EXPECT_THAT(Targets(running, "speedUp", "Finish"), testing::SizeIs(1)) << "its price shows once, beside the gem";
  EXPECT_FALSE(Has(running, "produce"));

  const std::int64_t gems = Saved(Gems);
  Send("tap speedUp");
  Send("wait 1");
  Send("tap pay");
  Send("wait 1");
  EXPECT_LT(Saved(Gems), gems) << "finished for gems";
  ASSERT_TRUE(Has(Look(), "claim"));
  Send("tap claim");
  // The panel and the top bar both say 32 well before the product has flown to the top bar; 30 shows nowhere.
  Send("wait 0.7");
  EXPECT_THAT(Texts(Look()), testing::Not(testing::Contains("30"))) << "the claim moved the top bar's steel at once";
  Send("wait 1.3");
  EXPECT_EQ(Saved(Steel), 32) << "a run of steel claimed into the stock";

  // The first locked slot for 800 coins, then the refinery's second level for 1212.
  const std::int64_t coins = Saved(Coins);
  Send("tap buy");
  Send("wait 1");
  Send("tap price");
  Send("wait 1");
  EXPECT_EQ(Saved(Coins), coins - 800);
  EXPECT_EQ(Record("RefinerysTable.json").at("ProductionSlots").as_array().at(1).at("Unlocked"), true);
  Send("tap upgradeButton");
  Send("wait 1");
  Send("tap price");
  Send("wait 1");
  EXPECT_EQ(Saved(Coins), coins - 800 - 1212);
  EXPECT_EQ(Record("RefinerysTable.json").at("Level"), 2);
  EXPECT_THAT(Texts(Look()), testing::Contains("Level 2"));

  Send("tap close");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Look();
  EXPECT_EQ(drive->Quit(), 0);
}

// With nothing delivered yet the refinery's Produce looks refused, and a tap says what a run lacks and where it comes
// from; the toast ends with the screen it was raised on. The first locked line shows its price and buy button, the one
// after it what opens it and what it will cost then; and a sent train's pass points show for a moment without moving
// the top bar.
TEST_F(ProductionPlay, TheSteelRefinerySaysWhatARunLacksAndWhatOpensEachLockedLine) {
  GrowToLevelEight();
  Start();
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Send("wait 2");
  Send("tap SteelRefinery");
  Send("until RefineryState");
  Send("wait 1");
  const JsonObject opened = Look();
  const std::vector<const JsonObject*> produce = Targets(opened, "produce");
  ASSERT_EQ(produce.size(), 1u);
  EXPECT_EQ(produce[0]->at("refused"), true) << "a run without its inputs looks refused";
  EXPECT_TRUE(Shows(opened, "800")) << "the first locked line shows its price";
  EXPECT_TRUE(Has(opened, "buy"));
  EXPECT_TRUE(Shows(opened, "Opens once line 2 is bought. Then it costs 60 Gems."));

  // A train sent: its pass points fly to a counter that shows for a moment, in a place the top bar keeps for it, so
  // that the warehouse and the counters the player reads stay where they were.
  const auto bar = [](const JsonObject& screen) {
    std::vector<std::string> places;
    for (const std::string_view name : {"warehouse/press", "currencies/press", "close"}) {
      for (const JsonObject* target : Targets(screen, name)) {
        places.push_back(fmt::format("{} {:.0f},{:.0f}", name, target->at("x").to_number<double>(),
                                     target->at("y").to_number<double>()));
      }
    }
    return places;
  };
  const std::vector<std::string> before = bar(opened);
  Send("tap Card/send");
  bool shownForAMoment = false;
  for (int look = 1; look <= 8; ++look) {
    Send("wait 0.2");
    const JsonObject sent = Look();
    shownForAMoment =
        shownForAMoment || CountTargets(sent, "moment/press") + CountTargets(sent, "currencies/press") > 3;
    for (const std::string& place : bar(sent)) {
      EXPECT_THAT(before, testing::Contains(place)) << look * 0.2 << " s after the send";
    }
  }
  EXPECT_TRUE(shownForAMoment) << "the pass points' counter showed while they flew";

  const std::string lacks =
      "A run needs 4 more Iron ore here: send a train with it. A run needs 2 more Coal here: send a train with it. "
      "Coal comes from the Coal Mine.";
  Send("tap produce");
  Send("wait 0.5");
  const JsonObject refused = Look();
  EXPECT_TRUE(Shows(refused, lacks)) << testing::PrintToString(Texts(refused));
  EXPECT_FALSE(Has(refused, "speedUp")) << "no run started";

  // Closed a moment later, well within the toast's time: the toast goes with the screen.
  Send("tap close");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Send("wait 0.5");
  EXPECT_FALSE(Shows(Look(), lacks)) << "the refinery's toast did not follow the player to the map";
  EXPECT_EQ(drive->Quit(), 0);
}

TEST_F(ProductionPlay, TheFactoryOpensOnOhioOnceItStandsRunsQueuesHurriesIsClaimedAndBuysAQueuePlace) {
  GrowToLevelEight();
  Start();
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Send("wait 2");
  // Colorado shows the factory to come, locked: its pin opens nothing.
  Send("tap MachineWorks");
  Send("wait 2");
  EXPECT_EQ(Look().at("screen"), "MainState");

  // On to Ohio, whose building sites a tester finishes with the debug service: the machine works among them.
  Send(R"(request 11 4 {"MapDefinitionId":3})");
  ASSERT_EQ(drive->Quit(), 0);
  drive.reset();
  Start("2027-01-04T12:10:00Z");
  Send("wait 5");
  Send("request 9 4 {}");
  ASSERT_EQ(drive->Quit(), 0);
  drive.reset();
  Start("2027-01-04T12:20:00Z");
  // The finished sites pay their rewards before the map.
  EXPECT_EQ(ClaimUntilMap().at("screen"), "MainState");
  Send("wait 2");
  Send("tap MachineWorks");
  Send("until FactoryState");
  Send("wait 1");
  const JsonObject opened = Look();
  EXPECT_THAT(Texts(opened), testing::Contains("Machine works"));
  EXPECT_FALSE(Has(opened, "SteelRefinery")) << "the map's pins take no press under the screen";

  // Tools run, a second queued behind them, the running one hurried into storage and claimed.
  TapFirst("produce");
  Send("wait 1");
  TapFirst("produce");
  Send("wait 1");
  EXPECT_EQ(Saved(Steel), 20);
  EXPECT_EQ(Record("FactoryTable.json").at("QueueSlots").as_array().size(), 1u);
  const std::int64_t gems = Saved(Gems);
  Send("tap speedUp");
  Send("wait 1");
  Send("tap pay");
  Send("wait 2");
  EXPECT_LT(Saved(Gems), gems);
  ASSERT_TRUE(Has(Look(), "claim")) << "the hurried tools wait in storage";
  Send("tap claim");
  Send("wait 2");
  EXPECT_EQ(Saved(Tools), 3);

  // The next queue place for 1500 coins.
  const std::int64_t coins = Saved(Coins);
  TapFirst("buy");
  Send("wait 1");
  Send("tap price");
  Send("wait 1");
  EXPECT_EQ(Saved(Coins), coins - 1500);
  EXPECT_EQ(Record("FactoryTable.json").at("QueueSlotsCount"), 2);

  Send("tap close");
  EXPECT_EQ(UntilMap(*drive).at("ok"), true);
  Look();
  EXPECT_EQ(drive->Quit(), 0);
}

}  // namespace
}  // namespace Tavrin::Testing

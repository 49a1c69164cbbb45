// The depot played through lumex-drive as a player plays it: from the map's depot button to Colorado's eight trains,
// the two owned first; one opened on the turntable, stepped round the roster both ways, raised a star level with coins
// and gears, evolved, refused without either, looked at with the interface hidden and turned by a drag; then closed to
// the depot and the map, which is drawn again. Nothing is logged as an error and no text key shows on the way.
#include <algorithm>
#include <fstream>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class DepotPlay : public DrivePlay {
 protected:
  DepotPlay() : DrivePlay(Captions::Unchecked) {}

  // A new player takes the welcome gift and its level-up, leaves, and comes back to the map with those goods.
  void ComeBackWith(std::int64_t coins, std::int64_t gears, std::int64_t parts) {
    Start();
    EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
    ASSERT_EQ(drive->Quit(), 0);
    drive.reset();
    Give(coins, gears, parts);
    Start();
    EXPECT_EQ(UntilMap(*drive).at("ok"), true) << drive->LogTail();
    Send("wait 3");
  }

  // Gives the player of the save the coins, gears and evolution parts a star level and an evolution take.
  void Give(std::int64_t coins, std::int64_t gears, std::int64_t parts) const {
    auto json = boost::json::parse(ReadFile(Save() / "CurrenciesTable.json")).as_object();
    auto& data = json["Data"].as_object();
    for (auto& [id, record] : data) {
      if (record.at("CurrencyDefinitionId").as_int64() == 10) {
        record.as_object()["Amount"] = coins;
      }
    }
    const auto userId = data.begin()->value().at("UserId").as_int64();
    std::int64_t last = json["lastId"].as_int64();
    for (const auto [currency, amount] : {std::pair{43, gears}, {60, parts}}) {
      ++last;
      data[std::to_string(last)] =
          boost::json::object{{"Id", last}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", userId}};
    }
    json["lastId"] = last;
    std::ofstream(Save() / "CurrenciesTable.json") << boost::json::serialize(json);
  }
};

TEST_F(DepotPlay, ANewPlayerLooksRoundTheDepotUpgradesEvolvesAndComesBackToTheMap) {
  ComeBackWith(2000, 4, 5);

  Send("tap depot");
  Send("until TrainStationState");
  const JsonObject depot = Look();
  const auto texts = Texts(depot);
  const std::vector<std::string> colorado{"Old Sorrel",    "Bluebird",     "Prairie Star",   "Thistle",
                                          "Grand Duchess", "Golden Ember", "Northern Crown", "Juniper"};
  std::vector<std::size_t> places;
  for (const auto& name : colorado) {
    const auto found = std::ranges::find(texts, name);
    ASSERT_NE(found, texts.end()) << name << " is in the depot";
    places.push_back(static_cast<std::size_t>(found - texts.begin()));
  }
  EXPECT_LT(std::max(places[0], places[1]), *std::min_element(places.begin() + 2, places.end()))
      << "the two owned trains come first";
  const auto cards = Targets(depot, "card");
  ASSERT_EQ(cards.size(), 8u);

  TapAt(*cards[1]);
  Send("until TrainDetailState");
  const JsonObject detail = Look();
  EXPECT_THAT(Texts(detail), testing::Contains("Bluebird"));
  EXPECT_THAT(Texts(detail), testing::Contains("Colorado"));

  // Round the roster both ways, back where it began.
  Send("tap next");
  Send("wait 1");
  Send("tap previous");
  Send("wait 1");
  Send("tap previous");
  Send("wait 1");
  Send("tap next");
  Send("wait 1");
  EXPECT_THAT(Texts(Look()), testing::Contains("Bluebird"));

  // A star level for 600 coins and 4 gears; the save follows.
  const std::int64_t coins = Saved(10);
  Send("tap upgradeButton");
  Send("wait 1");
  EXPECT_EQ(Saved(10), coins - 600);
  EXPECT_EQ(Saved(43), 0);
  EXPECT_THAT(ReadFile(Save() / "TrainsTable.json"), testing::HasSubstr("\"StarLevel\":2"));
  // The evolution for 5 parts and 500 coins, asked first with both prices.
  Send("tap evolve");
  Send("wait 1");
  const auto asked = Texts(Look());
  EXPECT_THAT(asked, testing::IsSupersetOf({"Evolve Bluebird?", "Coins", "500", "Common blueprints", "5"}));
  EXPECT_EQ(Saved(60), 5) << "nothing is charged before the player agrees";
  Send("tap withoutIcon");
  Send("wait 1");
  EXPECT_EQ(Saved(60), 0);
  EXPECT_THAT(ReadFile(Save() / "TrainsTable.json"), testing::HasSubstr("\"Evolution\":{\"Level\":1}"));
  // Without the parts, the next evolution is refused with the offers dialog; without the gears, the star level.
  Send("tap evolve");
  Send("wait 1");
  EXPECT_THAT(Look().at("dialogs").as_array(), testing::SizeIs(1));
  Send("back");
  Send("wait 1");
  Send("tap upgradeButton");
  Send("wait 1");
  // The refused upgrade names the gears it lacks, and where gears come from.
  const std::vector<std::string> said = Texts(Look());
  EXPECT_TRUE(std::ranges::any_of(said, [](const std::string& text) {
    return text.starts_with("You need ") && text.find(" gears. Gears come with level-ups") != std::string::npos;
  })) << testing::PrintToString(said);

  // The interface hidden, the train turned by a drag, the interface shown again.
  Send("tap preview");
  Send("wait 1");
  EXPECT_THAT(Targets(Send("screen"), "close"), IsEmpty());
  Send("drag 900 500 1300 500");
  Send("wait 1");
  Send("tap 66 66");
  Send("wait 1");
  ASSERT_THAT(Targets(Look(), "close"), testing::SizeIs(1));

  Send("tap close");
  Send("until TrainStationState");
  Send("tap close");
  Send("until MainState");
  Look();
  EXPECT_EQ(drive->Quit(), 0);
}

// Bluebird raised to its third star level, which pulls three wagons where the first two pull two, is drawn with
// them on its depot rail as soon as the map shows again.
TEST_F(DepotPlay, ATrainRaisedToALevelWithMoreWagonsPullsThemWithoutTheMapLoadingAgain) {
  ComeBackWith(5000, 20, 5);

  const auto trainsTable = boost::json::parse(ReadFile(Save() / "TrainsTable.json")).as_object();
  std::int64_t bluebird = 0;
  for (const auto& [id, record] : trainsTable.at("Data").as_object()) {
    if (record.at("Definition").at("DefinitionId").as_int64() == 52) {
      bluebird = record.at("Id").as_int64();
    }
  }
  ASSERT_NE(bluebird, 0);
  const auto carsOf = [&]() -> std::size_t {
    const JsonObject trains = Send("trains");
    for (const JsonValue& train : trains.at("trains").as_array()) {
      if (train.at("id").as_int64() == bluebird) {
        return train.at("cars").as_array().size();
      }
    }
    return 0;
  };
  const std::size_t before = carsOf();
  ASSERT_GT(before, 0u) << "Bluebird stands on its rail";

  Send("tap depot");
  Send("until TrainStationState");
  const JsonObject depot = Look();
  const auto cards = Targets(depot, "card");
  ASSERT_EQ(cards.size(), 8u);
  TapAt(*cards[1]);
  Send("until TrainDetailState");
  ASSERT_THAT(Texts(Look()), testing::Contains("Bluebird"));
  Send("tap upgradeButton");
  Send("wait 1");
  Send("tap evolve");
  Send("wait 1");
  Send("tap withoutIcon");
  Send("wait 1");
  Send("tap upgradeButton");
  Send("wait 1");
  ASSERT_THAT(ReadFile(Save() / "TrainsTable.json"), testing::HasSubstr("\"StarLevel\":3"));
  Send("tap close");
  Send("until TrainStationState");
  Send("tap close");
  Send("until MainState");
  Send("wait 1");
  EXPECT_EQ(carsOf(), before + 1) << "the third level's third wagon";
  EXPECT_THAT(Send("errors").at("errors").as_array(), IsEmpty());
  EXPECT_EQ(drive->Quit(), 0);
}

}  // namespace
}  // namespace Tavrin::Testing

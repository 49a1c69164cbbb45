// A gacha chest opened from the map's chest button: the train it gives stands in the depot as the player's at once,
// without a new map load.
#include <algorithm>
#include <fstream>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t GoldenChest = 3;
constexpr std::int64_t PrairieStar = 53;

class GatchaChestPlay : public DrivePlay {
 protected:
  GatchaChestPlay() : DrivePlay(Captions::Unchecked) {}

  // Gives the player of the save a golden chest whose rolled table holds one train of Colorado's depot.
  void GiveChestWithTrain(std::int64_t train) const {
    const auto currencies = boost::json::parse(ReadFile(Save() / "CurrenciesTable.json")).as_object();
    const auto userId = currencies.at("Data").as_object().begin()->value().at("UserId").as_int64();
    const auto table = Save() / "GatchaChestsTable.json";
    boost::json::object json = std::filesystem::exists(table) ? boost::json::parse(ReadFile(table)).as_object()
                                                              : boost::json::object{{"lastId", 0}, {"Data", {}}};
    if (currencies.contains("version") && !json.contains("version")) {
      json["version"] = currencies.at("version");
    }
    const std::int64_t id = json["lastId"].as_int64() + 1;
    const boost::json::object row{{"Reference",
                                   {{"Name", ""},
                                    {"SelectionDefinition", {{"DefinitionId", train}}},
                                    {"Type", "Train"},
                                    {"DefinitionId", train}}},
                                  {"Amount", 1},
                                  {"SeenVideo", false},
                                  {"Claimed", false}};
    json["Data"].as_object()[std::to_string(id)] = boost::json::object{
        {"Id", id},
        {"Definition", {{"DefinitionId", GoldenChest}}},
        {"RewardTable", {{"Id", 0}, {"Rewards", boost::json::array{row}}, {"RewardInfo", nullptr}, {"Index", 0}}},
        {"UserId", userId}};
    json["lastId"] = id;
    std::ofstream(table) << boost::json::serialize(json);
  }

  // The depot's cards that say their train is not the player's yet.
  int NotYetYours() {
    Send("tap depot");
    Send("until TrainStationState");
    Send("wait 1");
    const auto texts = Texts(Look());
    const auto count = static_cast<int>(std::ranges::count(texts, std::string("Not yet yours")));
    Send("back");
    Send("until MainState");
    return count;
  }
};

TEST_F(GatchaChestPlay, TheTrainAChestGivesIsTheDepotsAtOnce) {
  Start();
  ClaimUntilMap();
  Quit();
  GiveChestWithTrain(PrairieStar);
  Start();
  ClaimUntilMap();
  const int before = NotYetYours();
  ASSERT_GT(before, 0);

  Send("tap chestButton");
  Send("until GatchaBasicRewardScreenState");
  const auto closed = Texts(Look());
  EXPECT_THAT(closed, testing::Contains("A chest for you!"));
  EXPECT_THAT(closed, testing::Not(testing::Contains("Collected!"))) << "nothing is collected before it opens";
  Send("tap claim");
  Send("wait 3");
  const auto opened = Texts(Look());
  EXPECT_THAT(opened, testing::Contains("Prairie Star")) << "the chest shows the train it gave";
  EXPECT_THAT(opened, testing::Contains("Collected!"));
  Send("tap claim");
  Send("until MainState");
  EXPECT_EQ(NotYetYours(), before - 1) << "the depot counts the new train as the player's";
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

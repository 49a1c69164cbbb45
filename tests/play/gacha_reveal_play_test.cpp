// A welcome gift that holds a train the player does not have, played through lumex-drive: the claim opens the reveal,
// in which the train rises on the depot's turntable; the player skips the rest of it, turns the train by dragging and
// collects it. The gift's coins and the train are the player's once each, and the level's reward follows.
#include <fstream>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::Contains;

constexpr std::int64_t Coins = 10;
constexpr std::int64_t Thistle = 54;

class GachaRevealPlay : public DrivePlay {
 protected:
  // The shipped content, but for Colorado's welcome gift, which brings Thistle too.
  std::filesystem::path GiftWithTrain() const {
    const auto content = folder.Path() / "content";
    std::filesystem::create_directories(content / "definitions");
    auto json = boost::json::parse(ReadFile(ContentFolder() / "definitions" / "RewardTableDefinitions.json"));
    auto& rows = json.at("Data").at("11").at("RewardRowDefinitions").as_array();
    rows.push_back(boost::json::parse(
        R"({"Reference": {"Name": "", "SelectionDefinition": {"DefinitionId": 54}, "Type": "Train", "DefinitionId": 54},
            "Min": 1, "Max": 1, "Probability": 1})"));
    std::ofstream(content / "definitions" / "RewardTableDefinitions.json") << boost::json::serialize(json);
    return content;
  }

  int ThistlesOwned() const {
    const auto json = boost::json::parse(ReadFile(Save() / "TrainsTable.json"));
    int owned = 0;
    for (const auto& [id, train] : json.at("Data").as_object()) {
      owned += train.at("Definition").at("DefinitionId").as_int64() == Thistle ? 1 : 0;
    }
    return owned;
  }
};

TEST_F(GachaRevealPlay, ANewTrainFromTheWelcomeGiftRisesIsSkippedTurnedAndCollectedOnce) {
  Start(Noon, {"--untaught", "--content", GiftWithTrain().string()});
  ASSERT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
  const std::int64_t coins = Saved(Coins);
  Send("tap claim");
  Send("wait 0.5");
  const JsonObject rising = Look();
  ASSERT_EQ(rising.at("screen"), "GachaRewardState");
  EXPECT_EQ(CountTargets(rising, "skip"), 1) << "the reveal is still playing";
  Send("tap skip");
  Send("until GachaRewardState");
  // The card slides in once the reveal has ended.
  Send("wait 0.5");
  const JsonObject shown = Look();
  EXPECT_EQ(CountTargets(shown, "skip"), 0);
  EXPECT_THAT(Texts(shown), Contains("Thistle"));
  EXPECT_THAT(Texts(shown), Contains("New train!"));
  EXPECT_THAT(Texts(shown), Contains("Colorado"));
  ASSERT_EQ(Targets(shown, "claim", "Collect").size(), 1u);
  // What was won is in the save already: the reveal only shows it.
  EXPECT_EQ(Saved(Coins), coins + 200);
  EXPECT_EQ(ThistlesOwned(), 1);

  Send("drag 1200 500 1500 500");
  Send("wait 0.5");
  TapAt(*Targets(shown, "claim", "Collect").front());
  ASSERT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
  Look();
  // The level's reward, 200 coins too, is claimed as its screen opens; the reveal's claim granted nothing again.
  EXPECT_EQ(Saved(Coins), coins + 200 + 200);
  EXPECT_EQ(ThistlesOwned(), 1);
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

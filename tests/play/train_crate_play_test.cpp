// Colorado's train crate, played through lumex-drive: its deep link shows the crate's trains and its odds, which add
// up to 100%; a purchase pays its gems once and reveals the train in the depot; the first brings a new player's third
// train, a new train comes back to the crate, and a duplicate starts the evolution tutorial, which goes on in the
// train's detail and goes with it.
#include <fstream>

#include <boost/json.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::Contains;

constexpr std::int64_t Gems = 9;
constexpr std::int64_t CratePrice = 120;

class TrainCratePlay : public DrivePlay {
 protected:
  void SetGems(std::int64_t gems) const {
    const auto path = Save() / "CurrenciesTable.json";
    auto json = boost::json::parse(ReadFile(path));
    for (auto& [id, record] : json.at("Data").as_object()) {
      if (record.at("CurrencyDefinitionId").as_int64() == Gems) {
        record.as_object()["Amount"] = gems;
      }
    }
    std::ofstream(path) << boost::json::serialize(json);
  }

  std::size_t TrainsOwned() const {
    return boost::json::parse(ReadFile(Save() / "TrainsTable.json")).at("Data").as_object().size();
  }
};

TEST_F(TrainCratePlay, TheLinkShowsTheCrateItsOddsAndAPurchaseRevealsTheTrainOnce) {
  Start(Noon, {"--untaught"});
  ClaimUntilMap();
  Quit();
  SetGems(500);
  Start(Noon, {"--untaught"});
  ClaimUntilMap();

  Send("link MainState/TrainPreviewState=Trains&basic");
  ASSERT_EQ(UntilShown(*drive, "TrainPreviewState").at("ok"), true) << drive->LogTail();
  const JsonObject crate = Look();
  for (const char* train :
       {"Old Sorrel", "Bluebird", "Prairie Star", "Thistle", "Grand Duchess", "Golden Ember", "Northern Crown"}) {
    EXPECT_THAT(Texts(crate), Contains(train));
  }
  Send("tap next");
  Send("tap info");
  Send("wait 0.5");
  const JsonObject odds = Look();
  for (const char* chance : {"70%", "22%", "7%", "1%"}) {
    EXPECT_THAT(Texts(odds), Contains(chance));
  }
  Send("back");
  Send("wait 0.5");

  // The first crate brings the player's third train, the common the crate saves for a new player.
  const std::size_t trains = TrainsOwned();
  const auto open = [this] {
    Send("tap Buy_Gacha Trains Basic Colorado");
    Send("wait 0.5");
    Send("tap positive");
    EXPECT_EQ(UntilShown(*drive, "GachaRewardState").at("ok"), true) << drive->LogTail();
    Send("wait 8");
    return Look();
  };
  JsonObject revealed = open();
  EXPECT_EQ(Saved(Gems), 500 - CratePrice) << "paid once";
  EXPECT_THAT(Texts(revealed), Contains("Juniper"));
  auto collect = Targets(revealed, "claim", "Collect");
  ASSERT_EQ(collect.size(), 1u) << boost::json::serialize(revealed);
  EXPECT_EQ(TrainsOwned(), trains + 1);
  TapAt(*collect.front());
  ASSERT_EQ(UntilShown(*drive, "TrainPreviewState").at("ok"), true) << drive->LogTail();

  // The crates after it roll by their odds: a new train comes back to the crate, and the first duplicate, which turns
  // into coins, starts the evolution tutorial.
  std::vector<const JsonObject*> convert;
  for (int crates = 1; crates < 4 && convert.empty(); ++crates) {
    revealed = open();
    convert = Targets(revealed, "convert", "Convert");
    if (convert.empty()) {
      collect = Targets(revealed, "claim", "Collect");
      ASSERT_EQ(collect.size(), 1u) << boost::json::serialize(revealed);
      TapAt(*collect.front());
      ASSERT_EQ(UntilShown(*drive, "TrainPreviewState").at("ok"), true) << drive->LogTail();
    }
  }
  ASSERT_FALSE(convert.empty()) << "four crates and no duplicate";
  constexpr const char* OnDuplicates = "A train you already own turns into coins instead.";
  constexpr const char* OnBlueprints = "This bar fills with the train's blueprints.";
  EXPECT_THAT(Texts(revealed), Contains(testing::HasSubstr(OnDuplicates)));
  TapAt(*convert.front());
  ASSERT_EQ(UntilShown(*drive, "TrainDetailState").at("ok"), true) << drive->LogTail();
  Send("wait 1");
  EXPECT_THAT(Texts(Look()), Contains(testing::StartsWith(OnBlueprints)));
  // Leaving the detail before Continue takes the narrator's word with it.
  Send("back");
  ASSERT_EQ(UntilShown(*drive, "TrainPreviewState").at("ok"), true) << drive->LogTail();
  Send("wait 1");
  const JsonObject back = Look();
  EXPECT_THAT(Texts(back), testing::Not(Contains(testing::StartsWith(OnBlueprints))));
  EXPECT_EQ(CountTargets(back, "OnboardingContinue"), 0);
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

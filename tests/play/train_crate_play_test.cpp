// Colorado's train crate, played through lumex-drive: its deep link shows the crate's trains and its odds, which add
// up to 100%; a purchase pays its gems once and reveals the train in the depot; a new train comes back to the crate,
// and a duplicate starts the evolution tutorial, which goes on in the train's detail.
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

  const std::size_t trains = TrainsOwned();
  Send("tap Buy_Gacha Trains Basic Colorado");
  Send("wait 0.5");
  Send("tap positive");
  ASSERT_EQ(UntilShown(*drive, "GachaRewardState").at("ok"), true) << drive->LogTail();
  EXPECT_EQ(Saved(Gems), 500 - CratePrice);
  Send("wait 8");
  const JsonObject revealed = Look();
  const auto collect = Targets(revealed, "claim", "Collect");
  const auto convert = Targets(revealed, "convert", "Convert");
  ASSERT_EQ(collect.size() + convert.size(), 1u) << boost::json::serialize(revealed);
  // A new train is the player's; a duplicate turns into coins instead.
  EXPECT_EQ(TrainsOwned(), trains + (collect.empty() ? 0 : 1));
  if (collect.empty()) {
    // A duplicate starts the evolution tutorial, which points at the claim and goes on in the train's detail.
    EXPECT_THAT(Texts(revealed), Contains(testing::HasSubstr("A train you already own turns into coins instead.")));
    TapAt(*convert.front());
    ASSERT_EQ(UntilShown(*drive, "TrainDetailState").at("ok"), true) << drive->LogTail();
    Send("wait 1");
    EXPECT_THAT(Texts(Look()), Contains(testing::StartsWith("This bar fills with the train's blueprints.")));
  } else {
    TapAt(*collect.front());
    ASSERT_EQ(UntilShown(*drive, "TrainPreviewState").at("ok"), true) << drive->LogTail();
    Look();
  }
  EXPECT_EQ(Saved(Gems), 500 - CratePrice) << "paid once";
  EXPECT_EQ(TrainsOwned(), trains + (collect.empty() ? 0 : 1));
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

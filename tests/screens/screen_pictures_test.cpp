// Pictures of the warehouse and reward screens in a window, over a game with goods in store and a level reached,
// written beside the build for a person to look at. They need a display: run under Xvfb.
#include <cstdlib>

#include <gmock/gmock.h>

#include "screens/rewards/reward_screen_names.h"
#include "screens/rewards/reward_screens.h"
#include "screens/screen_game.h"
#include "screens/warehouse/resource_detail.h"
#include "support/alone.h"
#include "support/temporary_folder.h"
#include "widgets/events/screen_events.h"

namespace Tavrin::Lumex {
namespace {

using Testing::ScreenGame;

// Gives ScreenGame an edit that acts on three tables by name and leaves the others as they are:
// goods, the warehouses' reserved space and a reward not yet received.
ScreenGame::SaveEdit Stocked() {
  return [](const std::string& table, boost::json::object& json) {
    auto& data = json["Data"].as_object();
    if (table == "CurrenciesTable") {
      // The new rows take their owner from the table's first row, so the table must already hold
      // one.
      Id userId = data.begin()->value().as_object()["UserId"].as_int64();
      std::int64_t id = 9000;
      for (const auto& [currency, amount] :
           std::vector<std::pair<Id, int>>{{101, 84}, {102, 36}, {104, 12}, {106, 9}}) {
        // Counting up before use gives the four rows the ids 9001 to 9004, and lastId below ends
        // at 9004, the last id taken.
        ++id;
        data[std::to_string(id)] =
            boost::json::object{{"Id", id}, {"Amount", amount}, {"CurrencyDefinitionId", currency}, {"UserId", userId}};
      }
      json["lastId"] = id;
    } else if (table == "WarehousesTable") {
      for (auto& [id, record] : data) {
        // The sum of the goods added above, 84 + 36 + 12 + 9 = 141, so the two tables must be
        // changed together.
        record.as_object()["ReservedCapacity"] = 141;
      }
    } else if (table == "PlayerLevelTable") {
      const auto row = [](Id currency, int amount) {
        return boost::json::object{{"Reference",
                                    {{"Name", ""},
                                     {"SelectionDefinition", {{"DefinitionId", currency}}},
                                     {"Type", "Currency"},
                                     {"DefinitionId", currency}}},
                                   {"Amount", amount},
                                   {"SeenVideo", false},
                                   {"Claimed", false}};
      };
      for (auto& [id, record] : data) {
        auto& fields = record.as_object();
        fields["Experience"] = 40;
        fields["RewardReceived"] = false;
        // A reward of 200 coins (10) and 5 gems (9), left unreceived and with both rows unclaimed.
        fields["Reward"] = boost::json::object{
            {"Id", 0}, {"Rewards", boost::json::array{row(10, 200), row(9, 5)}}, {"RewardInfo", nullptr}, {"Index", 0}};
      }
    }
  };
}

TEST(ScreenPicturesInAWindow, WarehouseDetailUpgradeAndLevelUp) {
  if (!std::getenv("DISPLAY")) {
    GTEST_SKIP() << "No display: run under Xvfb to draw the screens";
  }
  if (!Tavrin::Testing::RunsAlone()) {
    return;
  }
  std::unique_ptr<ScreenGame> made;
  try {
    // A set DISPLAY does not prove that a window can open, so NoDisplayError skips the test too.
    // The pointer is declared outside the try block because the game has to outlive it.
    made = std::make_unique<ScreenGame>(Stocked(), HostOptions{.Shown = Display::Window, .WindowSize = {1280, 720}});
  } catch (const NoDisplayError& failure) {
    GTEST_SKIP() << failure.what();
  }
  ScreenGame& game = *made;
  const auto folder = GeneratedFolder();
  const auto picture = [&](const std::string& name) {
    // Time runs on 0.6 seconds first, so the picture does not catch the very moment of the tap.
    game.ui.host.Advance(TimeSpan::FromSeconds(0.6));
    EXPECT_TRUE(game.ui.host.SavePicture(folder / (name + ".png")));
  };
  game.navigation->ShowDisplayable({ScreenNames::Warehouse, WarehouseScreenOpenEvent{}});
  game.Settle();
  picture("screen_warehouse");
  // The cast throws if another screen is displayed. The reference is used again after the detail
  // screen has been closed.
  auto& warehouse = game.DisplayedAs<WarehouseState>();
  game.Tap(*warehouse.ViewController().View()->infoWidget->upgradeButton);
  picture("screen_warehouse_upgrade");
  // The upgrade dialog has to go before the inventory under it is tapped.
  game.ui.dialogs.HideAll();
  game.Tap(*warehouse.ViewController().View()->warehouseInventoryWidget->WidgetOf(101)->infoButton);
  auto& detail = game.DisplayedAs<ResourceDetailState>();
  // 20 lies within the 84 units of coal (101) that Stocked() puts in store.
  detail.ViewController().View()->amountSlider->SetValue(20);
  picture("screen_resource_detail");
  game.Tap(*detail.ViewController().View()->closeButton);
  game.Tap(*warehouse.ViewController().View()->closeButton);
  game.navigation->ShowDisplayable(ScreenNames::LevelUpReward);
  // Three times the usual 40 frames before the picture is taken.
  game.Settle(120);
  picture("screen_level_up");
  // Covers the whole walk through the screens, as nothing has taken the problems before.
  EXPECT_THAT(game.TakeProblems(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Lumex

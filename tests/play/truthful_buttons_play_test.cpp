// The screens tell the player the truth, played through lumex-drive from a new game: a window that was closed stays
// closed, a button whose action will be refused looks refused and says why when tapped, a video reward is offered only
// where a video can be shown, and a train card stays under the pointer that tapped it.
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class TruthfulButtons : public DrivePlay {};

// The dispatchers' window leads to the shop's dispatchers; back from the shop the window shows again, and once closed
// it stays closed when the player leaves the map for another screen and comes back.
TEST_F(TruthfulButtons, TheDispatchersWindowOnceClosedStaysClosed) {
  Start();
  ClaimUntilMap();
  Send("tap open");
  Send("until TrainDispatcherState");
  EXPECT_TRUE(Shows(Look(), "More dispatchers"));
  Send("tap buy");
  Send("until ShopScreenState");
  const JsonObject shop = Look();
  EXPECT_TRUE(Shows(shop, "A dispatcher of your own")) << "the shop opens on its dispatchers";
  EXPECT_EQ(CountTargets(shop, "Buy_Dispatcher"), 1);
  Send("back");
  Send("until TrainDispatcherState");
  Send("tap DispatcherClose");
  Send("until MainState");
  EXPECT_THAT(Look().at("windows").as_array(), IsEmpty());

  Send("tap Warehouse");
  Send("until WarehouseState");
  Send("back");
  Send("until MainState");
  Send("wait 1");
  const JsonObject map = Look();
  EXPECT_EQ(map.at("screen"), "MainState");
  EXPECT_THAT(map.at("windows").as_array(), IsEmpty()) << "the closed window did not come back";
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

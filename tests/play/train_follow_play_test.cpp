// Riding along with a train through lumex-drive: a tap on a coal train on its way opens the follow screen on it, and
// the map camera tracks it; the close-up rides with it until the mine's tunnel forces the map's view and locks the
// switch, and gives the close-up back once the train is out; arrived, it is sent again from its panel, which first
// brings its load home; sped up, it is home at once; followed again, it is collected; and closing the screen lets the
// camera go. Nothing is logged as an error and no text key shows on the way.
#include <cmath>
#include <optional>

#include <boost/json.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

constexpr std::int64_t Coal = 101;

class FollowPlay : public DrivePlay {
 protected:
  // Sends a train from the coal mine's screen and comes back to the map.
  void SendACoalTrain() {
    Send("link MainState/MineState=501");
    Send("until MineState");
    Send("wait 1");
    Send("tap send");
    Send("wait 0.3");
    Send("back");
    Send("until MainState");
  }

  std::optional<JsonObject> Train(std::int64_t id) {
    const JsonObject trains = Send("trains");
    for (const JsonValue& train : trains.at("trains").as_array()) {
      if (train.at("id").as_int64() == id) {
        return train.as_object();
      }
    }
    return std::nullopt;
  }

  // Whether a control of the screen stands so near the point that a tap there could land on it instead.
  static bool NearAControl(const JsonObject& screen, double x, double y) {
    for (const JsonValue& value : screen.at("targets").as_array()) {
      const JsonObject& target = value.as_object();
      if (std::hypot(target.at("x").to_number<double>() - x, target.at("y").to_number<double>() - y) < 120) {
        return true;
      }
    }
    return false;
  }

  // Taps the first train that is out and shows on the screen clear of its controls; answers its id.
  std::int64_t TapARunningTrain() {
    for (int tries = 0; tries < 40; ++tries) {
      const JsonObject trains = Send("trains");
      const JsonObject screen = Send("screen");
      for (const JsonValue& value : trains.at("trains").as_array()) {
        const JsonObject& train = value.as_object();
        if (!train.contains("point") || !train.contains("trip_left") ||
            train.at("trip_left").to_number<double>() <= 2) {
          continue;
        }
        const JsonArray& point = train.at("point").as_array();
        const double x = point[0].to_number<double>();
        const double y = point[1].to_number<double>();
        if (!NearAControl(screen, x, y)) {
          Send(fmt::format("tap {} {}", x, y));
          return train.at("id").as_int64();
        }
      }
      Send("wait 0.2");
    }
    ADD_FAILURE() << "no train out showed on the screen";
    return -1;
  }

  JsonObject Toggle() {
    const JsonObject screen = Send("screen");
    const auto toggles = Targets(screen, "TrainFollowView");
    EXPECT_EQ(toggles.size(), 1u);
    return toggles.empty() ? JsonObject() : *toggles.front();
  }

  // Waits a quarter second at a time until the screen offers a target of that name.
  bool WaitForTarget(std::string_view name, double seconds) {
    for (double waited = 0; waited < seconds; waited += 0.25) {
      if (CountTargets(Send("screen"), name) > 0) {
        return true;
      }
      Send("wait 0.25");
    }
    return false;
  }
};

TEST_F(FollowPlay, ATrainIsFollowedFarAndNearThroughATunnelResentSpedUpCollectedAndLetGo) {
  Start();
  ClaimUntilMap();
  SendACoalTrain();

  const std::int64_t id = TapARunningTrain();
  ASSERT_EQ(Send("until TrainFollowInfoState").at("ok"), true);
  Look();
  std::optional<JsonObject> followed = Train(id);
  ASSERT_TRUE(followed);
  EXPECT_TRUE(followed->contains("tracked")) << "the map camera follows the tapped train";
  EXPECT_EQ(followed->at("close_up"), false);
  EXPECT_EQ(Toggle().at("text"), "off");

  // Near: the close-up rides with the train, and the panel gives way to it.
  Send("tap TrainFollowView");
  Send("wait 0.5");
  EXPECT_EQ(Train(id)->at("close_up"), true);
  EXPECT_EQ(CountTargets(Send("screen"), "speedup"), 0);

  // The mine's tunnel forces the map's view and locks the switch, and gives the close-up back once the train is out.
  bool locked = false;
  bool restored = false;
  for (double waited = 0; waited < 20 && !restored; waited += 0.25) {
    Send("wait 0.25");
    const JsonObject toggle = Toggle();
    const bool closeUp = Train(id)->at("close_up").as_bool();
    if (toggle.at("enabled") == false) {
      locked = true;
      EXPECT_FALSE(closeUp) << "no close-up in a tunnel";
    } else if (locked) {
      restored = closeUp;
    }
  }
  EXPECT_TRUE(locked);
  EXPECT_TRUE(restored);
  Send("tap TrainFollowView");
  Send("wait 0.5");
  EXPECT_EQ(Train(id)->at("close_up"), false);

  // Arrived, the train is sent again from its panel: its load comes home and it goes out once more.
  ASSERT_TRUE(WaitForTarget("resend", 20)) << boost::json::serialize(Send("screen"));
  const std::int64_t coal = Saved(Coal);
  Send("tap resend");
  Send("wait 1.5");
  Look();
  EXPECT_GT(Saved(Coal), coal);
  followed = Train(id);
  EXPECT_GT(followed->at("trip_left").to_number<double>(), 2);
  EXPECT_TRUE(followed->contains("tracked"));

  // Sped up for a gem, the train is home at once and its trip is over.
  ASSERT_TRUE(WaitForTarget("speedup", 2));
  Send("tap speedup");
  Send("wait 0.5");
  EXPECT_EQ(CountTargets(Look(), "pay"), 1);
  Send("tap pay");
  Send("wait 1.5");
  Look();
  followed = Train(id);
  EXPECT_NE(followed->at("state"), "EnRoute");
  EXPECT_EQ(CountTargets(Send("screen"), "speedup"), 0) << "the idle panel";

  // Closing lets the camera go.
  Send("tap TrainFollowCloseButton");
  Send("until MainState");
  EXPECT_FALSE(Train(id)->contains("tracked"));

  // Followed on another trip, the train is collected where it arrives.
  SendACoalTrain();
  const std::int64_t again = TapARunningTrain();
  ASSERT_EQ(Send("until TrainFollowInfoState").at("ok"), true);
  ASSERT_TRUE(WaitForTarget("collect", 30)) << boost::json::serialize(Send("screen"));
  const std::int64_t before = Saved(Coal);
  Send("tap collect");
  Send("wait 1.5");
  Look();
  EXPECT_GT(Saved(Coal), before);
  EXPECT_EQ(CountTargets(Send("screen"), "collect"), 0) << "the idle panel";
  Send("back");
  Send("until MainState");
  EXPECT_FALSE(Train(again)->contains("tracked"));
  EXPECT_THAT(drive->Errors(), testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Testing

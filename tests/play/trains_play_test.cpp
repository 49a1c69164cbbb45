// The player's trains kept busy on the first map through lumex-drive: sent to the mine together, suspended on their
// way out, sent again and the game restarted while they are out. However their trips are broken, every train that is
// out keeps moving or waits its turn, none runs into another, and once its trip is over it stands at the stop of a rail
// of its own; nothing is logged as an error.
#include <cmath>
#include <optional>
#include <set>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "support/drive_session.h"
#include "support/temporary_folder.h"
#include "trains_apart.h"

namespace Tavrin::Testing {
namespace {

class BusyTrains : public testing::Test {
 protected:
  void Start() { drive.emplace(folder.Path() / "save", std::vector<std::string>{"--clock", clock, "--seed", "3"}); }

  // Quits as a player closes the game, with the clock where the game left it.
  void Restart() {
    ASSERT_EQ(drive->Quit(), 0) << drive->LogTail();
    drive.reset();
    clock = Advanced(passed);
    passed = 0;
    Start();
    EXPECT_EQ(UntilMap(*drive, nullptr, &passed).at("ok"), true) << drive->LogTail();
  }

  JsonObject Send(std::string_view command) {
    JsonObject answer = drive->Send(command);
    EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
    return answer;
  }

  // Runs frames, or skips as a suspend does, keeping count of the game's time for the restart.
  void Wait(double seconds) {
    Send("wait " + std::to_string(seconds));
    passed += seconds;
  }
  void Skip(double seconds) {
    Send("skip " + std::to_string(seconds));
    passed += seconds;
  }

  // Collects what the coal mine's trains brought, sends every train that its screen offers, and goes back to the map.
  int SendEveryTrain() {
    Send("link MainState/MineState=501");
    Send("until MineState");
    for (int tries = 0; tries < 8 && !Offers(Send("screen"), "send") && !Offers(Send("screen"), "collect"); ++tries) {
      Wait(0.5);
    }
    for (int tries = 0; tries < 4 && Offers(Send("screen"), "collect"); ++tries) {
      Send("tap collect");
      Wait(1);
    }
    int sent = 0;
    for (; sent < 4 && Offers(Send("screen"), "send"); ++sent) {
      Send("tap send");
      Wait(0.5);
    }
    EXPECT_GT(sent, 0) << boost::json::serialize(Send("screen"));
    Send("back");
    Send("until MainState");
    return sent;
  }

  JsonArray Trains() { return Send("trains").at("trains").as_array(); }

  // Watches the trains a quarter second at a time: one that is out may stand a while at a crossroad, never for good.
  void Watch(double seconds) {
    std::map<std::int64_t, double> standingSince;
    for (double at = 0; at < seconds; at += 0.25) {
      Wait(0.25);
      const JsonArray trains = Trains();
      ExpectTrainsApart(trains);
      for (const JsonValue& value : trains) {
        const JsonObject& train = value.as_object();
        const std::int64_t id = train.at("id").as_int64();
        const bool out = train.at("state") == "EnRoute" && train.at("stopped_at_stop") == false;
        if (!out || train.at("speed").to_number<double>() > 0.05) {
          standingSince.erase(id);
          continue;
        }
        standingSince.try_emplace(id, at);
        EXPECT_LT(at - standingSince[id], 8)
            << "train " << id << " stands on open track: " << boost::json::serialize(train);
      }
    }
  }

  // Once every trip is over, every train stands at the stop of its rail, each on a rail of its own.
  void ExpectEveryTrainHome() {
    std::set<std::int64_t> rails;
    const JsonArray trains = Trains();
    EXPECT_FALSE(trains.empty());
    for (const JsonValue& value : trains) {
      const JsonObject& train = value.as_object();
      EXPECT_NE(train.at("state"), "EnRoute") << boost::json::serialize(train);
      EXPECT_EQ(train.at("stopped_at_stop"), true) << boost::json::serialize(train);
      EXPECT_TRUE(rails.insert(train.at("rail").as_int64()).second) << boost::json::serialize(train);
    }
    EXPECT_THAT(drive->Errors(), testing::IsEmpty());
  }

  static bool Offers(const JsonObject& screen, std::string_view name) {
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const std::string_view shown = target.at("name").as_string();
      if (shown == name || shown.ends_with("/" + std::string(name))) {
        return true;
      }
    }
    return false;
  }

  // The start clock moved on by that many seconds, within its day, in the form --clock takes.
  std::string Advanced(double seconds) const {
    const auto field = [&](std::size_t at) { return std::stoi(clock.substr(at, 2)); };
    const int total = field(11) * 3600 + field(14) * 60 + field(17) + static_cast<int>(std::lround(seconds));
    return clock.substr(0, 11) + TwoDigits(total / 3600) + ":" + TwoDigits(total / 60 % 60) + ":" +
           TwoDigits(total % 60) + "Z";
  }
  static std::string TwoDigits(int value) { return (value < 10 ? "0" : "") + std::to_string(value); }

  TemporaryFolder folder;
  std::string clock = "2027-01-04T12:00:00Z";
  double passed = 0;
  std::optional<DriveSession> drive;
};

TEST_F(BusyTrains, ComeHomeAfterASuspendAndARestartOnTheirWayOut) {
  Start();
  // A new player's welcome gift and level-up come before the map.
  EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState", nullptr, &passed).at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState", nullptr, &passed).at("ok"), true) << drive->LogTail();
  Send("tap claim");
  EXPECT_EQ(UntilMap(*drive, nullptr, &passed).at("ok"), true) << drive->LogTail();

  // Both trains out together, suspended a few seconds on their way, and watched home.
  ASSERT_EQ(SendEveryTrain(), 2);
  Watch(1.5);
  Skip(3);
  Watch(12);
  ExpectEveryTrainHome();

  // Collected and sent again; the game is closed while they are out and opened again.
  ASSERT_EQ(SendEveryTrain(), 2);
  Watch(2);
  Restart();
  Watch(12);
  ExpectEveryTrainHome();

  // Once more, with a suspend longer than the trip.
  ASSERT_EQ(SendEveryTrain(), 2);
  Watch(1);
  Skip(40);
  Watch(4);
  ExpectEveryTrainHome();
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

}  // namespace
}  // namespace Tavrin::Testing

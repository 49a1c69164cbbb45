// The player's trains kept busy on each map through lumex-drive, with every zone open: sent to every mine moments
// apart, over and over, so that trains go out along a line while others come home along it. No car of one train
// comes within a car's width of another's, head-on or behind, and no train dashes home faster than its trip asks.
#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <set>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "support/drive_play.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"
#include "trains_apart.h"

namespace Tavrin::Testing {
namespace {

struct MineTrip {
  std::int64_t DefinitionId = 0;
  double OnRailsTime = 0;
  double SumTime = 0;
};

struct MapCase {
  int MapDefinitionId = 0;
  std::vector<std::int64_t> Mines;
};

MineTrip TripOf(std::int64_t definitionId) {
  const JsonValue table = boost::json::parse(ReadFile(ContentFolder() / "definitions" / "MineDefinitions.json"));
  const JsonObject& mine = table.at("Data").at(std::to_string(definitionId)).as_object();
  return {definitionId, mine.at("OnRailsTime").to_number<double>(), mine.at("SumTime").to_number<double>()};
}

// What one train did on one trip: its fastest on the way out and on the way home.
struct TripSpeeds {
  const MineTrip* Trip = nullptr;
  double Out = 0;
  double Home = 0;
};

constexpr std::array<const char*, 4> MapNames{"", "Colorado", "California", "Ohio"};

// The save of a player made for the map's trains.
std::string SaveOf(const MapCase& map) {
  std::string name = MapNames.at(static_cast<std::size_t>(map.MapDefinitionId));
  std::ranges::transform(name, name.begin(), [](unsigned char letter) { return std::tolower(letter); });
  return "trains_" + name;
}

class TrackPlay : public testing::TestWithParam<MapCase> {
 protected:
  void Start(const std::string& clock) {
    drive.emplace(folder.Path() / "save", std::vector<std::string>{"--clock", clock, "--seed", "5"});
  }

  JsonObject Send(std::string_view command) {
    JsonObject answer = drive->Send(command);
    EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
    return answer;
  }

  // Claims what the map offers before it shows itself, such as a new player's gift or an episode's reward, and skips
  // the reveal of each train that they give.
  void UntilMap() {
    for (int tries = 0; tries < 20; ++tries) {
      const JsonObject screen = drive->Send("screen");
      if (screen.at("screen") == "MainState" && !Offers(screen, "claim")) {
        break;
      }
      if (Offers(screen, "claim")) {
        drive->Send("tap claim");
      } else if (Offers(screen, "skip")) {
        // A won train's reveal, skipped to its card.
        drive->Send("tap skip");
      }
      // The day's login tab, which may come before them, is closed.
      if (screen.at("screen") == "QuestState") {
        drive->Send("back");
      }
      drive->Send("wait 1");
    }
    EXPECT_EQ(Testing::UntilMap(*drive).at("ok"), true) << drive->LogTail();
  }

  // A player on that map with every zone open and the means to run every mine, as a tester makes one; the game is
  // left closed over the save.
  void MakePlayer(int mapDefinitionId) {
    Start("2027-01-04T12:00:00Z");
    EXPECT_EQ(UntilShown(*drive, "GraphBasicRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    EXPECT_EQ(UntilShown(*drive, "LevelUpRewardScreenState").at("ok"), true) << drive->LogTail();
    Send("tap claim");
    EXPECT_EQ(Testing::UntilMap(*drive).at("ok"), true) << drive->LogTail();
    Send("wait 2");
    Send(R"(request 106 3 {"WarehouseCapacityBonus":1000000})");
    Send(R"(request 9 3 {"ExperienceAmount":5000})");
    Send(R"(request 11 4 {"MapDefinitionId":)" + std::to_string(mapDefinitionId) + "}");
    ASSERT_EQ(drive->Quit(), 0) << drive->LogTail();
    Start("2027-01-04T12:10:00Z");
    Send("wait 5");
    Send("request 9 4 {}");
    ASSERT_EQ(drive->Quit(), 0) << drive->LogTail();
  }

  // Sends one train that the mine's screen offers, buying the mine or collecting what lies there first; false when
  // no train is free. Without a send, only collects.
  bool SendOneTrain(std::int64_t mine, bool send = true) {
    Send("link MainState/MineState=" + std::to_string(mine));
    Send("until MineState");
    const auto offered = [&] {
      const JsonObject screen = Send("screen");
      return Offers(screen, "send") || Offers(screen, "collect") || Offers(screen, "price");
    };
    for (int tries = 0; tries < 8 && !offered(); ++tries) {
      Watch(0.5);
    }
    if (Offers(Send("screen"), "price") && !Offers(Send("screen"), "send")) {
      Send("tap price");
      Watch(1);
    }
    for (int tries = 0; tries < 4 && Offers(Send("screen"), "collect"); ++tries) {
      Send("tap collect");
      Watch(0.5);
    }
    const bool sent = send && Offers(Send("screen"), "send");
    if (sent) {
      Send("tap send");
      Watch(0.25);
    }
    Send("back");
    Send("until MainState");
    return sent;
  }

  // Runs frames a quarter second at a time, checking the trains each time.
  void Watch(double seconds) {
    for (double at = 0; at < seconds; at += 0.25) {
      Send("wait 0.25");
      const JsonArray trains = Send("trains").at("trains").as_array();
      ExpectTrainsApart(trains);
      for (const JsonValue& value : trains) {
        Note(value.as_object());
      }
    }
  }

  // Keeps each train's own speed, read while it stands at home, and its fastest on each leg of its trip.
  void Note(const JsonObject& train) {
    const std::int64_t id = train.at("id").as_int64();
    const double speed = train.at("speed").to_number<double>();
    if (train.at("state") != "EnRoute") {
      ownSpeed[id] = train.at("top_speed").to_number<double>();
      Finish(id);
      return;
    }
    const auto left = train.if_contains("trip_left");
    const auto found = tripOf.find(id);
    if (left == nullptr || found == tripOf.end()) {
      return;
    }
    TripSpeeds& speeds = trips.try_emplace(id, TripSpeeds{.Trip = found->second}).first->second;
    const double remaining = left->to_number<double>();
    const MineTrip& trip = *speeds.Trip;
    // The first and last moments of a leg are the train setting off and coming to stand.
    if (remaining < trip.SumTime - 0.5 && remaining > trip.SumTime - trip.OnRailsTime + 0.25) {
      speeds.Out = std::max(speeds.Out, speed);
    } else if (remaining < trip.OnRailsTime - 0.25 && remaining > 0.5) {
      speeds.Home = std::max(speeds.Home, speed);
    }
  }

  // A trip seen whole: on its way home the train runs at most about twice its own speed, or, where the trip's time
  // asks more than that of the way out too, not much faster than it went out.
  void Finish(std::int64_t id) {
    const auto found = trips.find(id);
    if (found == trips.end()) {
      return;
    }
    const TripSpeeds& speeds = found->second;
    if (speeds.Out > 0 && speeds.Home > 0) {
      const double own = ownSpeed[id];
      EXPECT_LE(speeds.Home, std::max(2.2 * own, 1.5 * speeds.Out))
          << "train " << id << " from mine " << speeds.Trip->DefinitionId << ": out at " << speeds.Out << ", home at "
          << speeds.Home << ", its own speed " << own;
      ++tripsMeasured[speeds.Trip->DefinitionId];
    }
    trips.erase(found);
    tripOf.erase(id);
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

  // The train that the last send took: the one that set out since the trains were last looked at.
  void RememberSent(const MineTrip& trip, const std::set<std::int64_t>& outBefore) {
    const JsonArray trains = Send("trains").at("trains").as_array();
    for (const JsonValue& value : trains) {
      const JsonObject& train = value.as_object();
      const std::int64_t id = train.at("id").as_int64();
      if (train.at("state") == "EnRoute" && !outBefore.contains(id)) {
        tripOf[id] = &trip;
      }
    }
  }

  std::set<std::int64_t> TrainsOut() {
    std::set<std::int64_t> out;
    const JsonArray trains = Send("trains").at("trains").as_array();
    for (const JsonValue& value : trains) {
      if (value.at("state") == "EnRoute") {
        out.insert(value.at("id").as_int64());
      }
    }
    return out;
  }

  TemporaryFolder folder;
  std::optional<DriveSession> drive;
  std::map<std::int64_t, double> ownSpeed;
  std::map<std::int64_t, const MineTrip*> tripOf;
  std::map<std::int64_t, TripSpeeds> trips;
  // By mine: the trips seen whole, from setting out to standing at home again.
  std::map<std::int64_t, int> tripsMeasured;
};

// The play is two tests of its own for each map, which run side by side: the second starts from the save that the
// first leaves, kept under tests/play/saves/. When the game's saves or the maps change, the first is run with
// LUMEX_KEEP_PLAY_SAVES set to that folder, and leaves its save there again.
TEST_P(TrackPlay, APlayerIsMadeWithEveryZoneOpenAndTheMeansToRunEveryMine) {
  MakePlayer(GetParam().MapDefinitionId);
  KeepPlaySave(folder.Path() / "save", SaveOf(GetParam()));
}

// One train to a mine and, while it is there, the next to the same mine, so that one comes home along the line while
// the other goes out; then on to the next mine, round every mine three times.
TEST_P(TrackPlay, TrainsToEveryMineKeepApartAndComeHomeAtTheirTripsPace) {
  CopyPlaySave(SaveOf(GetParam()), folder.Path() / "save");
  Start("2027-01-04T12:20:00Z");
  UntilMap();
  std::vector<MineTrip> mines;
  for (const std::int64_t mine : GetParam().Mines) {
    mines.push_back(TripOf(mine));
  }
  int sent = 0;
  for (int round = 0; round < 3; ++round) {
    for (const MineTrip& mine : mines) {
      for (int train = 0; train < 2; ++train) {
        const std::set<std::int64_t> outBefore = TrainsOut();
        if (SendOneTrain(mine.DefinitionId)) {
          RememberSent(mine, outBefore);
          ++sent;
        }
        Watch(mine.OnRailsTime + 0.5 * (mine.SumTime - 2 * mine.OnRailsTime));
      }
      Watch(mine.SumTime - mine.OnRailsTime + 2);
      SendOneTrain(mine.DefinitionId, false);
      if (HasFatalFailure()) {
        return;
      }
    }
  }
  EXPECT_GE(sent, 4 * static_cast<int>(mines.size()));
  for (const MineTrip& mine : mines) {
    EXPECT_GE(tripsMeasured[mine.DefinitionId], 2) << "trains to mine " << mine.DefinitionId << " never came home";
  }
  // Nothing goes wrong with the trains on their rails. What the screens log is theirs to answer for.
  for (const std::string& error : drive->Errors()) {
    EXPECT_THAT(error, testing::Not(testing::ContainsRegex("[Tt]rain|[Rr]oute|[Rr]ail|[Cc]rossroad")));
  }
  EXPECT_EQ(drive->Quit(), 0) << drive->LogTail();
}

const MapCase Maps[] = {
    {.MapDefinitionId = 1, .Mines = {501, 502}},
    {.MapDefinitionId = 2, .Mines = {503, 504}},
    {.MapDefinitionId = 3, .Mines = {505}},
};

std::string MapName(const testing::TestParamInfo<MapCase>& info) {
  return MapNames.at(static_cast<std::size_t>(info.param.MapDefinitionId));
}

INSTANTIATE_TEST_SUITE_P(EveryMap, TrackPlay, testing::ValuesIn(Maps), MapName);

}  // namespace
}  // namespace Tavrin::Testing

// The map drawn whole, as the player sees it: the real game through lumex-drive in a window at 1280 x 720 on the
// lowest quality, on Colorado, the first map and the fullest of the shipped ones in scenery and destinations (every
// zone open, every building site finished), with twelve trains out on their rails and the interface over it. Under
// Xvfb it draws with the software renderer. Three figures, each over the frames of five game seconds:
//
// - `game_ms`: the processor time that the main thread spends in the game's frame loop (behaviours, tasks, tweens),
//   which has under a millisecond;
// - `frame_ms`: the real time of a whole frame, the drawing included, against `empty_frame_ms`, that of an empty 3D
//   window at the same size and quality drawn in the same run (lumex-bench --empty-window-frames), so that the
//   machine's load weighs on both alike; `frame_ratio` is the one over the other, and has at most 4;
// - `draw_calls`: what one frame asks the renderer to draw, at most 150. Qt 6.4 has no public count, so the game runs
//   once more with QSG_RENDERER_DEBUG=render, under which both of Qt's renderers log every frame: the 3D renderer its
//   indexed and non-indexed draw calls per render pass (shadow passes included), the 2D renderer its batches. A merged
//   2D batch is one draw call, and an unmerged one draws each of its nodes apart, so it counts as many as it has
//   nodes. A frame is what the log holds up to the end of the window's own 2D batches, the 3D view's pass and any
//   layer's drawing before them included. The figure is the median of the last frames of that run, whose timings the
//   logging spoils and which are not used.
//
// Twelve trains cannot be out at once with the shipped content, which has six dispatchers at most: the bench lays a
// dispatching centre of twelve over it, and slows the trips with the tester's speed setting so that the trains are
// still on their way out while the frames are measured. The map is opened, its mines raised to hold the loads and the
// trains given through the server's own actions; the trains are sent from the mines' screens, as a player sends them,
// ten game seconds before the measured frames.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bin/lumex-bench --benchmark_filter=DrawnMapFrame
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "model/debug/debug_messages.h"
#include "model/mine/mine_messages.h"
#include "model/settings/debug_settings.h"
#include "model/train/train_messages.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

constexpr int Trains = 12;
constexpr std::string_view Start = "2027-01-04T12:00:00Z";
// The trips last fifty times as long: a mine's way out takes minutes, not seconds.
constexpr double TripSlowdown = 0.02;
// The start of the sessions whose frames are measured and counted, which play the same.
constexpr std::string_view Shown = "2027-01-04T12:20:00Z";
// How long the trains are given to leave the depot before the frames are measured.
constexpr std::string_view SettingOff = "wait 10";
constexpr std::string_view Measured = "wait 5";
// The frames of the logged run whose draw calls are counted.
constexpr std::size_t CountedFrames = 30;
constexpr int EmptyFrames = 300;
// The coins that unlock and upgrade the mines of the opened zones.
constexpr Id Coins = 10;
// A mine of the first level holds the loads of two or three trains; four upgrades later each holds those of the
// trains sent to it, and the minutes between the sessions fill it.
constexpr int MineUpgrades = 4;

// Twelve dispatchers in place of the shipped centre's, each one given from the start as the first is.
void WriteTwelveDispatchers(const std::filesystem::path& content) {
  const std::string file = "TrainDispatchingCenterDefinitions.json";
  JsonValue definitions = ParseJson(ReadFile(ContentFolder() / "definitions" / file));
  for (auto& [id, centre] : definitions.at("Data").as_object()) {
    JsonArray& dispatchers = centre.at("Dispatchers").as_array();
    JsonArray twelve;
    for (int index = 0; index < Trains; ++index) {
      JsonValue dispatcher = dispatchers.front();
      dispatcher.at("Name") = fmt::format("Dispatcher{}", index + 1);
      dispatcher.at("RequiredDispatchers") = JsonArray();
      twelve.push_back(std::move(dispatcher));
    }
    dispatchers = std::move(twelve);
  }
  RealFileSystem().ReplaceAtomically(content / "definitions" / file, boost::json::serialize(definitions));
}

// The stored quality level, which the game takes on the map: the lowest.
void ChooseLowestQuality(const std::filesystem::path& save) {
  const auto file = save / "preferences.json";
  JsonValue preferences = ParseJson(ReadFile(file));
  preferences.as_object()["QualitySetting"] = 0;
  RealFileSystem().ReplaceAtomically(file, boost::json::serialize(preferences));
}

// A failed command or request ends the bench with what went wrong.
class Failed : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

JsonObject Expect(DriveSession& drive, const std::string& command) {
  JsonObject answer = drive.Send(command);
  if (answer.at("ok") != true) {
    throw Failed(fmt::format("{}: {}", command, boost::json::serialize(answer)));
  }
  return answer;
}

JsonObject Request(DriveSession& drive, std::uint8_t service, std::uint8_t action, const JsonObject& body = {}) {
  const std::string command = fmt::format("request {} {} {}", service, action, boost::json::serialize(body));
  JsonObject answer = Expect(drive, command);
  const JsonValue& error = answer.at("body").as_object().at("Error");
  if (answer.at("code") != 200 || (error.is_string() && !error.as_string().empty())) {
    throw Failed(fmt::format("{}: {}", command, boost::json::serialize(answer)));
  }
  return answer.at("body").as_object();
}

// Takes every reward shown over the map until the map stands idle.
void ReachMap(DriveSession& drive) {
  for (int tries = 0; tries < 40; ++tries) {
    const JsonObject screen = drive.Send("screen");
    if (screen.at("screen") == "MainState" && screen.at("dialogs").as_array().empty() &&
        drive.Send("until MainState").at("ok") == true) {
      return;
    }
    // The day's login tab, which a session opens with while its reward waits, is closed, and so are the offers
    // that pop up over the map.
    if (screen.at("screen") == "QuestState" ||
        (screen.at("screen") == "MainState" && !screen.at("dialogs").as_array().empty())) {
      drive.Send("back");
    }
    for (const JsonValue& target : screen.at("targets").as_array()) {
      if (target.at("name") == "claim") {
        drive.Send("tap claim");
        break;
      }
    }
    drive.Send("wait 1");
  }
  throw Failed("The map was not reached: " + boost::json::serialize(drive.Send("screen")));
}

std::vector<std::string> Words(std::initializer_list<std::string_view> words) {
  return {words.begin(), words.end()};
}

// A new player on Colorado with every zone open and every site finished.
void OpenTheMap(const std::filesystem::path& save, const std::filesystem::path& content) {
  DriveSession drive(save, Words({"--content", content.string(), "--clock", Start}));
  ReachMap(drive);
  Request(drive, Lumex::DebugSettingsActions::ServiceId, Lumex::DebugSettingsActions::SetSpeedMultiplier,
          {{"TrainSpeedMultiplier", TripSlowdown}});
  Request(drive, Lumex::DebugSettingsActions::ServiceId, Lumex::DebugSettingsActions::SetWarehouseCapacityBonus,
          {{"WarehouseCapacityBonus", 1'000'000}});
  // Enough for every zone of the map; the levels are taken on the next start.
  Request(drive, Lumex::DebugActions::ServiceId, Lumex::DebugActions::ProceedFakeExperience,
          {{"ExperienceAmount", 5000}});
  drive.Quit();
}

// Finishes the sites of the opened zones, unlocks and upgrades the mines of the player's map and gives the player
// twelve trains.
std::vector<std::int64_t> ReadyTwelveTrains(const std::filesystem::path& save, const std::filesystem::path& content) {
  DriveSession drive(save, Words({"--content", content.string(), "--clock", "2027-01-04T12:10:00Z"}));
  ReachMap(drive);
  // The map the player stands on, whose mines the deep links name: unlocking everything makes the continent's other
  // maps too, and their mines.
  const JsonObject standing = Request(drive, Lumex::MineActions::ServiceId, Lumex::MineActions::LoadMines);
  if (standing.at("Mines").as_array().empty()) {
    throw Failed("The player's map has no mine");
  }
  const JsonValue shownMap = standing.at("Mines").as_array().front().at("MapId");
  Request(drive, Lumex::DebugActions::ServiceId, Lumex::DebugActions::UnlockAll);
  Request(drive, Lumex::DebugActions::ServiceId, Lumex::DebugActions::ProceedCurrencyTransaction,
          {{"IsPayment", false},
           {"Transaction", {{"CurrencyDefinitionId", {{"DefinitionId", Coins}}}, {"Amount", 1'000'000}}}});
  std::vector<std::int64_t> mines;
  const JsonObject loadedMines = Request(drive, Lumex::MineActions::ServiceId, Lumex::MineActions::LoadMines);
  for (const JsonValue& mine : loadedMines.at("Mines").as_array()) {
    if (mine.at("MapId") != shownMap) {
      continue;
    }
    if (mine.at("Unlocked") != true) {
      Request(drive, Lumex::MineActions::ServiceId, Lumex::MineActions::Unlock, {{"MineId", mine.at("Id")}});
    }
    for (int level = 0; level < MineUpgrades; ++level) {
      Request(drive, Lumex::MineActions::ServiceId, Lumex::MineActions::Upgrade, {{"MineId", mine.at("Id")}});
    }
    mines.push_back(mine.at("Definition").at("DefinitionId").to_number<std::int64_t>());
  }
  if (mines.empty()) {
    throw Failed("The map has no mine to send trains to");
  }
  // The trains that the mines' screens list: those of the player's map and those of no map. A gift that duplicates an
  // owned train is converted and adds none.
  const auto trainsOnTheMap = [&] {
    const JsonObject loaded = Request(drive, Lumex::TrainActions::ServiceId, Lumex::TrainActions::LoadTrains);
    return std::ranges::count_if(loaded.at("Trains").as_array(), [&](const JsonValue& train) {
      return train.at("MapId") == shownMap || train.at("MapId") == Lumex::IndependentMapId;
    });
  };
  // One of each of the next kinds of train.
  for (std::int64_t definition = 53; trainsOnTheMap() < Trains; ++definition) {
    Request(drive, Lumex::DebugActions::ServiceId, Lumex::DebugActions::AddTrain,
            {{"TrainDefinition", {{"DefinitionId", definition}}}});
  }
  drive.Quit();
  return mines;
}

// Sends the twelve trains as a player does, from the mines' screens in turn, and lets them set off. The mine near the
// depot comes last, so that the camera rests over the depot and the trains leaving it. A card's send button is found by
// its text: the tool names the buttons of like cards apart by their card.
void SendTwelveTrains(DriveSession& drive, const std::vector<std::int64_t>& mines) {
  for (std::size_t mine = mines.size(); mine-- > 0;) {
    Expect(drive, fmt::format("link MainState/MineState={}", mines[mine]));
    Expect(drive, "until MineState");
    Expect(drive, "wait 0.5");
    const std::size_t sends = Trains / mines.size() + (mine < Trains % mines.size() ? 1 : 0);
    for (std::size_t send = 0; send < sends; ++send) {
      // The cards of the trains sent stand first: once they fill the tray, the player scrolls it on to the next, by
      // the wheel over it or by a drag.
      bool sent = drive.Send("tap Send").at("ok") == true;
      for (const char* scroll : {"wheel -10", "wheel 10", "drag 1700 200 500 200"}) {
        if (sent) {
          break;
        }
        Expect(drive, scroll);
        Expect(drive, "wait 1");
        sent = drive.Send("tap Send").at("ok") == true;
      }
      if (!sent) {
        throw Failed(fmt::format("Train {} of mine {} cannot be sent: {}", send + 1, mines[mine],
                                 boost::json::serialize(drive.Send("screen"))));
      }
      Expect(drive, "wait 1");
    }
    Expect(drive, "back");
    Expect(drive, "until MainState");
  }
  Expect(drive, std::string(SettingOff));
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  return values.empty() ? 0 : values[values.size() / 2];
}

struct DrawCalls {
  double ThreeD = 0;
  double TwoD = 0;
};

// The draw calls of each frame that the renderers logged, oldest first.
std::vector<DrawCalls> CountDrawCalls(std::istream& log) {
  static const std::regex draws(
      R"(^(\d+) (instanced )?indexed draw calls .*, (\d+) (instanced )?non-indexed draw calls)");
  static const std::regex renderer(R"(^Renderer::render\(\) QSGAbstractRenderer\((0x[0-9a-f]+)\))");
  static const std::regex batch(R"(^ - 0x[0-9a-f]+ .*\[ *(merged|unmerged)\] +Nodes: +(\d+))");
  // The log in order: a renderer's start, with its address; a 2D batch; or 3D draw calls.
  struct Entry {
    std::string Renderer;
    double TwoD = 0;
    double ThreeD = 0;
  };
  std::vector<Entry> entries;
  std::map<std::string, int> blocks;
  std::smatch match;
  for (std::string line; std::getline(log, line);) {
    if (std::regex_search(line, match, draws)) {
      entries.push_back({.ThreeD = std::stod(match[1]) + std::stod(match[3])});
    } else if (std::regex_search(line, match, renderer)) {
      entries.push_back({.Renderer = match[1]});
      ++blocks[match[1]];
    } else if (std::regex_search(line, match, batch)) {
      entries.push_back({.TwoD = match[1] == "merged" ? 1 : std::stod(match[2])});
    }
  }
  // The window's renderer is the one that draws every frame; layers and cards draw now and then.
  std::string window;
  for (const auto& [address, count] : blocks) {
    if (window.empty() || count > blocks[window]) {
      window = address;
    }
  }
  std::vector<DrawCalls> frames;
  DrawCalls pending;
  bool inWindow = false;
  for (const Entry& entry : entries) {
    if (!entry.Renderer.empty() || entry.ThreeD > 0) {
      if (inWindow) {
        frames.push_back(pending);
        pending = {};
      }
      inWindow = entry.Renderer == window;
    }
    pending.ThreeD += entry.ThreeD;
    pending.TwoD += entry.TwoD;
  }
  if (inWindow) {
    frames.push_back(pending);
  }
  return frames;
}

std::optional<double> EmptyFrameMilliseconds(const std::filesystem::path& log) {
  const std::string command =
      fmt::format("{} --empty-window-frames {} 2>{}", (InstallFolder() / "bin" / "lumex-bench").string(), EmptyFrames,
                  log.string());
  if (std::system(command.c_str()) != 0) {
    return std::nullopt;
  }
  std::ifstream file(log);
  static const std::regex median(R"(The median frame took ([0-9.]+) ms)");
  std::smatch match;
  for (std::string line; std::getline(file, line);) {
    if (std::regex_search(line, match, median)) {
      return std::stod(match[1]);
    }
  }
  return std::nullopt;
}

void DrawnMapFrame(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("The map is drawn in a window: run under a display, such as xvfb-run");
    return;
  }
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  const auto content = folder.Path() / "content";
  try {
    WriteTwelveDispatchers(content);
    OpenTheMap(save, content);
    const std::vector<std::int64_t> mines = ReadyTwelveTrains(save, content);
    ChooseLowestQuality(save);
    // Each of the two sessions below starts from this save.
    const auto ready = folder.Path() / "ready";
    std::filesystem::copy(save, ready, std::filesystem::copy_options::recursive);
    const auto shown = Words({"--content", content.string(), "--clock", std::string(Shown), "--window"});
    std::filesystem::path log;
    for (auto _ : state) {
      JsonObject measured;
      {
        DriveSession drive(save, shown);
        log = drive.LogFile();
        ReachMap(drive);
        SendTwelveTrains(drive, mines);
        measured = Expect(drive, std::string(Measured));
        const auto errors = drive.Errors();
        if (!errors.empty()) {
          throw Failed("The game logged errors: " + errors.front());
        }
      }
      const auto empty = EmptyFrameMilliseconds(folder.Path() / "empty-window.log");
      if (!empty) {
        throw Failed("The empty window drew no frames");
      }
      const double frame = measured.at("frame_ms").at("median").to_number<double>();
      state.SetIterationTime(frame / 1000);
      state.counters["game_ms_median"] = measured.at("game_ms").at("median").to_number<double>();
      state.counters["game_ms_mean"] = measured.at("game_ms").at("mean").to_number<double>();
      state.counters["game_ms_max"] = measured.at("game_ms").at("max").to_number<double>();
      state.counters["frame_ms_median"] = frame;
      state.counters["frame_ms_max"] = measured.at("frame_ms").at("max").to_number<double>();
      state.counters["frames_drawn"] = measured.at("drawn").to_number<double>();
      state.counters["empty_frame_ms"] = *empty;
      state.counters["frame_ratio"] = frame / *empty;
    }

    // The same play once more with the renderers' log, which is read from where this run begins.
    std::filesystem::remove_all(save);
    std::filesystem::copy(ready, save, std::filesystem::copy_options::recursive);
    const auto logged = std::filesystem::file_size(log);
    setenv("QSG_RENDERER_DEBUG", "render", 1);
    {
      DriveSession drive(save, shown);
      unsetenv("QSG_RENDERER_DEBUG");
      ReachMap(drive);
      SendTwelveTrains(drive, mines);
      Expect(drive, "wait 1");
      drive.Quit();
    }
    std::ifstream file(log);
    file.seekg(static_cast<std::streamoff>(logged));
    std::vector<DrawCalls> frames = CountDrawCalls(file);
    if (frames.size() < CountedFrames) {
      throw Failed(fmt::format("Only {} frames were logged by the renderers", frames.size()));
    }
    frames.erase(frames.begin(), frames.end() - static_cast<std::ptrdiff_t>(CountedFrames));
    std::vector<double> total;
    std::vector<double> threeD;
    std::vector<double> twoD;
    for (const DrawCalls& calls : frames) {
      total.push_back(calls.ThreeD + calls.TwoD);
      threeD.push_back(calls.ThreeD);
      twoD.push_back(calls.TwoD);
    }
    state.counters["draw_calls"] = Median(total);
    state.counters["draw_calls_3d"] = Median(threeD);
    state.counters["draw_calls_2d"] = Median(twoD);
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}
BENCHMARK(DrawnMapFrame)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tavrin::Testing

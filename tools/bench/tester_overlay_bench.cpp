// The testers' overlay over the map: the real game through lumex-drive in a window at 1280 x 720, a new player's
// map first alone and then under the overlay, with the console showing 3,100 lines and the frame-rate graph painted
// over the game. The lines are those of a recording that a first session made with the console's marker button; the
// measured session opens it in the console. Two figures, each over the frames of five game seconds:
//
// - `frame_ms` and `overlay_frame_ms`: the real time of a whole frame, the drawing included, without and with the
//   overlay; `frame_ratio` is the one over the other, and has at most 1.5;
// - `game_ms` and `overlay_game_ms`: the processor time of the game's frame loop, and `game_ratio` likewise.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bin/lumex-bench --benchmark_filter=TesterOverlay
#include <cstdlib>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

constexpr int ConsoleLines = 3100;
constexpr std::string_view Measured = "wait 5";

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

// Takes every reward shown over the map until the map stands idle.
void ReachMap(DriveSession& drive) {
  for (int tries = 0; tries < 40; ++tries) {
    const JsonObject screen = drive.Send("screen");
    // The offers that pop up over the map by themselves are closed, as the player may.
    if (screen.at("screen") == "MainState" && ShowsOfferDialog(screen)) {
      drive.Send("back");
      drive.Send("wait 0.5");
      continue;
    }
    if (screen.at("screen") == "MainState" && screen.at("dialogs").as_array().empty() &&
        drive.Send("until MainState").at("ok") == true) {
      return;
    }
    if (screen.at("screen") == "QuestState") {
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

// The name or text of the first target whose name or text begins so; empty when there is none.
std::string TargetStartingWith(const JsonObject& screen, std::string_view start) {
  for (const JsonValue& target : screen.at("targets").as_array()) {
    for (const char* field : {"name", "text"}) {
      const std::string shown(target.at(field).as_string());
      if (shown.starts_with(start)) {
        return shown;
      }
    }
  }
  return {};
}

// A recording of as many markers as the console is to show, made in a session without a window.
void RecordMarkers(const std::filesystem::path& save) {
  DriveSession drive(save);
  ReachMap(drive);
  Expect(drive, "key F12");
  Expect(drive, "wait 0.5");
  Expect(drive, "tap Console Log Files");
  Expect(drive, "tap Record from now on");
  for (int line = 0; line < ConsoleLines; ++line) {
    Expect(drive, "tap Log a marker");
  }
  Expect(drive, "tap Stop and back to live");
  // Closed, so that the next session opens on the map.
  Expect(drive, "key Escape");
  drive.Quit();
}

void TesterOverlay(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("The map is drawn in a window: run under a display, such as xvfb-run");
    return;
  }
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  try {
    RecordMarkers(save);
    for (auto _ : state) {
      DriveSession drive(save, {"--window"});
      ReachMap(drive);
      const JsonObject alone = Expect(drive, std::string(Measured));

      Expect(drive, "key F12");
      Expect(drive, "wait 0.5");
      // The section opened last opens again: the recording session left it open.
      if (TargetStartingWith(Expect(drive, "screen"), "Record from now on").empty()) {
        Expect(drive, "tap Console Log Files");
        Expect(drive, "wait 0.3");
      }
      const std::string file = TargetStartingWith(Expect(drive, "screen"), "Partial ");
      if (file.empty()) {
        throw Failed("The recording is not listed");
      }
      Expect(drive, "tap " + file);
      Expect(drive, "tap Console Log Files");
      Expect(drive, "tap FPS Counter");
      Expect(drive, "wait 0.3");
      Expect(drive, "tap Show Fps Counter");
      Expect(drive, "wait 1");
      const JsonObject overlaid = Expect(drive, std::string(Measured));
      const auto errors = drive.Errors();
      if (!errors.empty()) {
        throw Failed("The game logged errors: " + errors.front());
      }

      const double frame = alone.at("frame_ms").at("median").to_number<double>();
      const double overlayFrame = overlaid.at("frame_ms").at("median").to_number<double>();
      const double game = alone.at("game_ms").at("median").to_number<double>();
      const double overlayGame = overlaid.at("game_ms").at("median").to_number<double>();
      state.SetIterationTime(overlayFrame / 1000);
      state.counters["frame_ms"] = frame;
      state.counters["overlay_frame_ms"] = overlayFrame;
      state.counters["frame_ratio"] = overlayFrame / frame;
      state.counters["game_ms"] = game;
      state.counters["overlay_game_ms"] = overlayGame;
      state.counters["game_ratio"] = overlayGame / game;
      state.counters["frames_drawn"] = overlaid.at("drawn").to_number<double>();
    }
  } catch (const std::exception& failure) {
    state.SkipWithError(failure.what());
  }
}
BENCHMARK(TesterOverlay)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tavrin::Testing

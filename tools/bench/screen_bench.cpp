// The real game, played through lumex-drive: what reopening a screen costs the main thread, from the tap to the screen
// standing idle, and whether the game's memory grows as screens open again and again. The time of an iteration is all
// the main thread spent on the opening, every frame of its animation drawn; `longest_frame_ms` is the most that one
// frame of it took, which is what the player sees as a stall. With a display the game draws into a window (under
// Xvfb, the software renderer); without one it runs offscreen.
//
// The quest log is measured with a dozen cards: the first map has no more than three quest givers, so the bench lays
// over the shipped content a foreman whose list of tasks goes on to twelve, puts his station on the last of them in the
// save, and taps the log's "show done" toggle on each opening, which adds a card for each task he has done. An opening
// is then the tap on the map's button up to the twelfth card standing on the log.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bin/lumex-bench --benchmark_filter=Reopen
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

#include <benchmark/benchmark.h>
#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "support/drive_session.h"
#include "support/factory_save.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

// LUMEX_REOPENINGS sets how many times each screen opens (200 unless given), to tell a cache that fills and stops from
// memory that grows with every opening.
const int Openings = [] {
  const char* given = std::getenv("LUMEX_REOPENINGS");
  const int count = given ? std::atoi(given) : 0;
  return count > 10 ? count : 200;
}();

// A crate's round plays some twelve seconds of the game, its reveal drawn in the window frame by frame, where a
// reopening plays well under one: LUMEX_CRATE_ROUNDS sets how many rounds the crate row buys (20 unless given, or as
// many as the reopenings when fewer), enough to tell the memory that each round keeps after the tenth, in minutes
// rather than hours.
const int CrateRounds = [] {
  const char* given = std::getenv("LUMEX_CRATE_ROUNDS");
  const int count = given ? std::atoi(given) : 0;
  return count > 10 ? count : std::min(Openings, 20);
}();

// Nanoseconds that the thread has run on a processor.
std::int64_t RunTimeOf(pid_t process) {
  std::ifstream file(fmt::format("/proc/{0}/task/{0}/schedstat", process));
  std::int64_t nanoseconds = 0;
  file >> nanoseconds;
  return nanoseconds;
}

double ResidentMegabytesOf(pid_t process) {
  std::ifstream file(fmt::format("/proc/{}/status", process));
  for (std::string line; std::getline(file, line);) {
    if (line.starts_with("VmRSS:")) {
      std::istringstream words(line.substr(6));
      double kilobytes = 0;
      words >> kilobytes;
      return kilobytes / 1024;
    }
  }
  return 0;
}

// The name of the first target on the screen whose name or text holds the word.
std::optional<std::string> TargetWith(const JsonObject& screen, std::string_view word) {
  for (const JsonValue& value : screen.at("targets").as_array()) {
    const JsonObject& target = value.as_object();
    const std::string name(target.at("name").as_string());
    const std::string text(target.at("text").as_string());
    if (name.find(word) != std::string::npos || text.find(word) != std::string::npos) {
      return name;
    }
  }
  return std::nullopt;
}

// Runs short waits until the map offers a target of that name to a press, for at most a few seconds of the game. A pin
// that the view carries back as a screen closes may pass under the map's buttons, or stand off the screen, for a while
// after the map is idle again; a tap then would reach nothing.
void UntilTappable(DriveSession& drive, std::string_view name) {
  for (int tries = 0; tries < 50; ++tries) {
    const JsonObject screen = drive.Send("screen");
    const JsonArray& targets = screen.at("targets").as_array();
    if (std::ranges::any_of(targets,
                            [name](const JsonValue& target) { return target.at("name").as_string() == name; })) {
      return;
    }
    drive.Send("wait 0.1");
  }
}

struct Reopening {
  std::string_view Screen;
  // The deep link that opens it, or a word of the target on the main map whose tap does.
  std::string_view Link;
  std::string_view Opener;
  // The player's experience before the first opening, for screens whose pins stand in zones that a level opens.
  std::int32_t Experience = 0;
  // Coal in the warehouse before the first opening, for a post whose pin shows only while its trade can be paid.
  std::int32_t Coal = 0;
  // A drag over the map before the first opening, for a pin that the map's buttons cover as it opens, or as the view
  // eases back from the screen to where it stood.
  std::string_view Pan;
  // The continent's factory standing in the save, as it does once its building site is finished.
  bool StandingFactory = false;
  // A game without the tutorial, for a button that shows only once the tutorial has gone past it.
  bool Untaught = false;
  // Where the clock starts, for a screen of what runs at some times only, as the week's live event.
  std::string_view Clock = "2027-01-04T12:00:00Z";
  // A screen whose first visit lays an explanation over it that takes the back key only after two seconds: it is
  // opened and closed once before the openings are measured.
  bool FirstVisitOverlay = false;
  // The quest log with the foreman eleven tasks in, whose "show done" toggle is tapped on each opening.
  bool DozenQuestCards = false;
};

constexpr std::int64_t Foreman = 701;
constexpr int ForemanTasks = 12;

// The shipped definitions, but for the foreman's list of tasks, which goes on to twelve: his three over again.
void WriteTwelveForemanTasks(const std::filesystem::path& content) {
  const std::string file = "QuestStationDefinitions.json";
  JsonValue definitions = ParseJson(ReadFile(ContentFolder() / "definitions" / file));
  JsonArray& tasks = definitions.at("Data").at(std::to_string(Foreman)).at("TaskDefinitions").as_array();
  const JsonArray shipped = tasks;
  for (std::size_t index = shipped.size(); index < ForemanTasks; ++index) {
    tasks.push_back(shipped[index % shipped.size()]);
  }
  std::filesystem::create_directories(content / "definitions");
  RealFileSystem().ReplaceAtomically(content / "definitions" / file, boost::json::serialize(definitions));
}

// The foreman's station on the last of his tasks in the save, nothing of it delivered yet.
void PutForemanOnLastTask(const std::filesystem::path& save) {
  const auto file = save / "QuestStationsTable.json";
  JsonValue table = ParseJson(ReadFile(file));
  for (auto& [id, station] : table.at("Data").as_object()) {
    if (station.at("DefinitionId").at("DefinitionId").to_number<std::int64_t>() == Foreman) {
      station.as_object()["CurrentQuestTask"] =
          JsonObject{{"CurrentProgress", 0}, {"IncomingAmount", 0}, {"DefinitionIndex", ForemanTasks - 1}};
    }
  }
  RealFileSystem().ReplaceAtomically(file, boost::json::serialize(table));
}

// Whether the log shows a card for each of the foreman's tasks: one for the task in hand and one marked done for each
// of the others.
bool ShowsEveryForemanTask(const JsonObject& screen) {
  const JsonArray& texts = screen.at("texts").as_array();
  return std::ranges::count(texts, JsonValue("Done")) == ForemanTasks - 1;
}

// Takes what comes before the map, such as the welcome gift or a level's reward, until the map shows by itself. A
// player raised by many levels at once claims a reward for each of them.
JsonObject ClaimUntilMap(DriveSession& drive) {
  for (int tries = 0; tries < 30; ++tries) {
    const JsonObject screen = drive.Send("screen");
    if (screen.at("screen") == "MainState" && !TargetWith(screen, "claim")) {
      break;
    }
    if (TargetWith(screen, "claim")) {
      drive.Send("tap claim");
    } else if (screen.at("screen") == "QuestState") {
      // The day's login tab, which a session may open with: closed, as the player may.
      drive.Send("back");
    }
    drive.Send("wait 1.5");
  }
  return UntilMap(drive);
}

void Reopen(benchmark::State& state, Reopening reopening) {
  TemporaryFolder folder;
  std::vector<std::string> options{"--clock", std::string(reopening.Clock)};
  if (std::getenv("DISPLAY")) {
    options.emplace_back("--window");
  }
  if (reopening.Untaught) {
    options.emplace_back("--untaught");
  }
  if (reopening.DozenQuestCards) {
    const auto content = folder.Path() / "content";
    WriteTwelveForemanTasks(content);
    options.emplace_back("--content");
    options.push_back(content.string());
  }
  std::optional<DriveSession> drive;
  const auto untilMap = [&] { return ClaimUntilMap(*drive); };
  drive.emplace(folder.Path() / "save", options);
  UntilShown(*drive, "GraphBasicRewardScreenState");
  auto main = untilMap();
  if (main.at("ok") == true &&
      (reopening.Experience > 0 || reopening.Coal > 0 || reopening.StandingFactory || reopening.DozenQuestCards)) {
    // The debug service changes the save; the game reads it on its next start.
    if (reopening.Experience > 0) {
      drive->Send(fmt::format(R"(request 9 3 {{"ExperienceAmount":{}}})", reopening.Experience));
    }
    if (reopening.Coal > 0) {
      drive->Send(fmt::format(
          R"(request 9 1 {{"IsPayment":false,"Transaction":{{"CurrencyDefinitionId":{{"DefinitionId":101}},"Amount":{}}}}})",
          reopening.Coal));
    }
    drive.reset();
    if (reopening.StandingFactory) {
      WriteStandingFactory(folder.Path() / "save");
    }
    if (reopening.DozenQuestCards) {
      PutForemanOnLastTask(folder.Path() / "save");
    }
    options[1] = "2027-01-04T12:05:00Z";
    drive.emplace(folder.Path() / "save", options);
    drive->Send("wait 2");
    main = untilMap();
  }
  if (main.at("ok") != true) {
    state.SkipWithError(fmt::format("The main map was not reached: {}", boost::json::serialize(main)).c_str());
    return;
  }
  if (!reopening.Pan.empty()) {
    drive->Send(fmt::format("drag {}", reopening.Pan));
    drive->Send("wait 2");
  }
  std::string open = fmt::format("link {}", reopening.Link);
  std::optional<std::string> opener;
  if (reopening.Link.empty()) {
    opener = TargetWith(drive->Send("screen"), reopening.Opener);
    if (!opener) {
      state.SkipWithError(fmt::format("Nothing on the main map opens {}", reopening.Screen).c_str());
      return;
    }
    open = "tap " + *opener;
  }
  const bool onTheMap = reopening.Screen == "MainState";
  const std::string until = fmt::format("until {}", reopening.Screen);
  if (reopening.FirstVisitOverlay) {
    drive->Send(open);
    drive->Send(until);
    drive->Send("wait 2.5");
    drive->Send("back");
    drive->Send("back");
    drive->Send("until MainState");
  }
  const pid_t game = drive->Process();

  std::vector<double> longestFrames;
  double firstMegabytes = 0;
  double halfwayMegabytes = 0;
  const std::int64_t halfway = std::max<std::int64_t>(10, state.max_iterations / 2);
  std::int64_t frames = 0;
  std::int64_t opened = 0;
  for (auto _ : state) {
    // Outside the opening's time: the opener back within reach of a press, as a player would wait for it.
    if (opener) {
      UntilTappable(*drive, *opener);
    }
    const std::int64_t before = RunTimeOf(game);
    drive->Send(open);
    const JsonObject shown = drive->Send(until);
    std::int64_t spent = RunTimeOf(game) - before;
    if (shown.at("ok") != true) {
      state.SkipWithError(fmt::format("{} did not open: {}", reopening.Screen, boost::json::serialize(shown)).c_str());
      break;
    }
    frames += 1 + shown.at("frames").to_number<std::int64_t>();
    double longest = shown.at("longest_frame_ms").to_number<double>();
    if (reopening.DozenQuestCards) {
      std::int64_t started = RunTimeOf(game);
      drive->Send("tap QuestLogShowDone");
      spent += RunTimeOf(game) - started;
      ++frames;
      // A frame at a time until the cards stand; the looks in between are the tool's work, not the game's.
      bool dozen = ShowsEveryForemanTask(drive->Send("screen"));
      for (int frame = 0; !dozen && frame < 120; ++frame) {
        started = RunTimeOf(game);
        drive->Send("wait 0.016");
        spent += RunTimeOf(game) - started;
        ++frames;
        dozen = ShowsEveryForemanTask(drive->Send("screen"));
      }
      if (!dozen) {
        state.SkipWithError("The quest log did not show a card for each of the foreman's tasks");
        break;
      }
      // The longest frame since the log stood idle, the toggle's included.
      longest = std::max(longest, drive->Send(until).at("longest_frame_ms").to_number<double>());
      drive->Send("tap QuestLogShowDone");
    }
    state.SetIterationTime(static_cast<double>(spent) * 1e-9);
    longestFrames.push_back(longest);
    if (!onTheMap) {
      drive->Send("back");
      drive->Send("until MainState");
    }
    if (++opened == 10) {
      firstMegabytes = ResidentMegabytesOf(game);
    }
    if (opened == halfway) {
      halfwayMegabytes = ResidentMegabytesOf(game);
    }
  }
  const double lastMegabytes = ResidentMegabytesOf(game);
  if (!longestFrames.empty()) {
    std::ranges::sort(longestFrames);
    state.counters["longest_frame_ms_median"] = longestFrames[longestFrames.size() / 2];
    state.counters["longest_frame_ms_p90"] = longestFrames[longestFrames.size() * 9 / 10];
  }
  state.counters["frames"] = benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kAvgIterations);
  state.counters["MB"] = lastMegabytes;
  state.counters["MB_growth_after_10"] = lastMegabytes - firstMegabytes;
  // As large as the growth from the tenth opening to halfway when each opening keeps something; near none for a cache.
  state.counters["MB_growth_second_half"] = lastMegabytes - halfwayMegabytes;
  if (!drive->Errors().empty()) {
    state.SkipWithError("The game logged errors");
  }
}
BENCHMARK_CAPTURE(Reopen, MainMap, Reopening{"MainState", "MainState", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Mine, Reopening{"MineState", "MainState/MineState=501", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, QuestStation, Reopening{"QuestStationState", "MainState/QuestStationState=701", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Construction, Reopening{"ConstructionState", "MainState/ConstructionState=801", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, TradeDestination,
                  Reopening{.Screen = "TradeDestinationState",
                            .Opener = "CoalExchange",
                            .Experience = 1500,
                            .Coal = 60,
                            .Pan = "960 400 960 700"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(
    Reopen, BranchOffice,
    Reopening{.Screen = "BranchOfficeState", .Opener = "BranchOffice1", .Experience = 1500, .Pan = "1800 600 300 700"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, LongDistance,
                  Reopening{.Screen = "LongDistanceTravelState",
                            .Opener = "WestCoastLine",
                            .Experience = 1500,
                            .Pan = "1500 700 700 450"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Refinery,
                  Reopening{.Screen = "RefineryState", .Link = "MainState/RefineryState=601", .Experience = 1500})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Factory,
                  Reopening{
                      .Screen = "FactoryState", .Opener = "MachineWorks", .Experience = 1500, .StandingFactory = true})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Warehouse, Reopening{"WarehouseState", "", "MainWarehouseWidget"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Reopen, Shop, Reopening{.Screen = "ShopScreenState", .Opener = "shop", .Untaught = true})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Reopen, QuestLog,
                  Reopening{.Screen = "QuestLogState", .Opener = "questLog", .Untaught = true, .DozenQuestCards = true})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Quests, Reopening{"QuestState", "", "achievements"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, BattlePass, Reopening{"BattlePassState", "", "MainBattlePass"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
// The week's fair runs from its second day.
BENCHMARK_CAPTURE(Reopen, LiveOps,
                  Reopening{.Screen = "LiveOpsState",
                            .Opener = "MainLiveOps",
                            .Clock = "2027-01-05T12:00:00Z",
                            .FirstVisitOverlay = true})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
// The fair stands east of the opening view, where its pin passes under the top bar as the view comes back from its
// screen: the view is first panned east, which brings the fair towards the middle.
BENCHMARK_CAPTURE(Reopen, LiveOpsQuest,
                  Reopening{.Screen = "LiveOpsEventQuestState",
                            .Opener = "Fair",
                            .Pan = "1100 500 600 500",
                            .Clock = "2027-01-05T12:00:00Z"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Depot, Reopening{"TrainStationState", "", "depot"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, TrainDispatcher, Reopening{"TrainDispatcherState", "", "open"})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, Continent, Reopening{.Screen = "ContinentState", .Opener = "continent", .Experience = 744})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reopen, TrainDetail, Reopening{"TrainDetailState", "MainState/TrainDetailState=52", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(Reopen, TrainCrate, Reopening{"TrainPreviewState", "MainState/TrainPreviewState=Trains&basic", ""})
    ->UseManualTime()
    ->Iterations(Openings)
    ->Unit(benchmark::kMillisecond);

// One purchase of Colorado's train crate from the map and back: the step it stopped at, or blank once it is on the map
// again. An offer the map raised as the crate opened is closed first. The first duplicate starts the evolution
// tutorial, whose claim leads on to the train's detail: its step is taken and the detail closed, back to the crate.
std::string BuyTrainCrateRound(DriveSession& drive) {
  const auto sent = [&drive](const std::string& step) { return drive.Send(step).at("ok") == true; };
  for (const char* step : {"link MainState/TrainPreviewState=Trains&basic", "until TrainPreviewState"}) {
    if (!sent(step)) {
      return step;
    }
  }
  if (!drive.Send("screen").at("dialogs").as_array().empty()) {
    sent("tap close");
    sent("wait 0.5");
  }
  for (const char* step :
       {"tap Buy_Gacha Trains Basic Colorado", "wait 0.3", "tap positive", "until GachaRewardState", "wait 6"}) {
    if (!sent(step)) {
      return step;
    }
  }
  const JsonObject revealed = drive.Send("screen");
  const auto claim = TargetWith(revealed, "claim") ? TargetWith(revealed, "claim") : TargetWith(revealed, "convert");
  if (!claim || !sent("tap " + *claim)) {
    return "the reveal's claim";
  }
  const auto& texts = revealed.at("texts").as_array();
  const bool tutorial = std::ranges::any_of(texts, [](const JsonValue& text) {
    return text.as_string().starts_with("Blueprints make your trains stronger");
  });
  if (tutorial) {
    if (!sent("until TrainDetailState")) {
      return "until TrainDetailState";
    }
    sent("tap OnboardingContinue");
    sent("back");
  }
  if (!sent("until TrainPreviewState")) {
    return "until TrainPreviewState";
  }
  for (const char* step : {"back", "until MainState"}) {
    if (!sent(step)) {
      return step;
    }
  }
  return {};
}

// Colorado's train crate bought again and again, each purchase revealed in the depot and claimed, back to the crate
// and to the map: the main thread's time of a round, and the memory after the last round against that after the
// tenth.
void BuyTrainCrate(benchmark::State& state) {
  TemporaryFolder folder;
  std::vector<std::string> options{"--clock", "2027-01-04T12:00:00Z", "--untaught"};
  if (std::getenv("DISPLAY")) {
    options.emplace_back("--window");
  }
  std::optional<DriveSession> drive;
  drive.emplace(folder.Path() / "save", options);
  ClaimUntilMap(*drive);
  // Gems for every crate, through the debug service; the game reads the save on its next start.
  drive->Send(
      R"(request 9 1 {"IsPayment":false,"Transaction":{"CurrencyDefinitionId":{"DefinitionId":9},"Amount":30000}})");
  drive.reset();
  options[1] = "2027-01-04T12:05:00Z";
  drive.emplace(folder.Path() / "save", options);
  drive->Send("wait 2");
  if (ClaimUntilMap(*drive).at("ok") != true) {
    state.SkipWithError("The main map was not reached");
    return;
  }
  const pid_t game = drive->Process();
  double firstMegabytes = 0;
  std::int64_t rounds = 0;
  for (auto _ : state) {
    const std::int64_t before = RunTimeOf(game);
    const std::string failed = BuyTrainCrateRound(*drive);
    if (!failed.empty()) {
      state.SkipWithError(fmt::format("The round stopped at {}", failed).c_str());
      break;
    }
    state.SetIterationTime(static_cast<double>(RunTimeOf(game) - before) * 1e-9);
    if (++rounds == 10) {
      firstMegabytes = ResidentMegabytesOf(game);
    }
  }
  const double lastMegabytes = ResidentMegabytesOf(game);
  state.counters["MB"] = lastMegabytes;
  state.counters["MB_growth_after_10"] = lastMegabytes - firstMegabytes;
  if (!drive->Errors().empty()) {
    state.SkipWithError("The game logged errors");
  }
}
BENCHMARK(BuyTrainCrate)->UseManualTime()->Iterations(CrateRounds)->Unit(benchmark::kMillisecond);

// The premium wheel spun again and again: the longest frame of a spin, from its tap to the wheel standing on its tile,
// beside the longest frame of the wheel idling as long, each as the tool measures a frame from its start to its end.
// The spin turns the wheel, chases its bulbs and ticks; idle, it only rocks and blinks.
void SpinWheel(benchmark::State& state) {
  TemporaryFolder folder;
  std::vector<std::string> options{"--clock", "2027-01-04T12:00:00Z", "--untaught"};
  if (std::getenv("DISPLAY")) {
    options.emplace_back("--window");
  }
  std::optional<DriveSession> drive;
  const auto untilMap = [&] { return ClaimUntilMap(*drive); };
  drive.emplace(folder.Path() / "save", options);
  untilMap();
  // Premium tokens for every spin, through the debug service; the game reads the save on its next start.
  drive->Send(
      R"(request 9 1 {"IsPayment":false,"Transaction":{"CurrencyDefinitionId":{"DefinitionId":21},"Amount":500}})");
  drive.reset();
  options[1] = "2027-01-04T12:05:00Z";
  drive.emplace(folder.Path() / "save", options);
  drive->Send("wait 2");
  if (untilMap().at("ok") != true) {
    state.SkipWithError("The main map was not reached");
    return;
  }
  for (const char* step : {"tap shop", "until ShopScreenState", "tap ShopTab_FortuneWheel", "wait 1",
                           "tap ShopOpenFortuneWheel", "until FortuneWheelState", "wait 1"}) {
    drive->Send(step);
  }
  std::vector<double> spins;
  std::vector<double> idles;
  // The longest frame of a wait, from the tool's figures of the frames it ran.
  const auto longestFrame = [](const JsonObject& waited) {
    return waited.at("frame_ms").as_object().at("max").to_number<double>();
  };
  for (auto _ : state) {
    idles.push_back(longestFrame(drive->Send("wait 5.8")));
    drive->Send("tap FortuneWheelSpinPremium");
    // The wheel turns for 5 s and blinks for 0.9 s before the reward shows.
    spins.push_back(longestFrame(drive->Send("wait 5.8")));
    state.SetIterationTime(spins.back() * 1e-3);
    const JsonObject reward = drive->Send("until BasicRewardScreenState");
    if (reward.at("ok") != true) {
      state.SkipWithError(fmt::format("The spin did not reach its reward: {}", boost::json::serialize(reward)).c_str());
      break;
    }
    drive->Send("tap claim");
    drive->Send("until FortuneWheelState");
    drive->Send("wait 1");
  }
  if (!spins.empty()) {
    std::ranges::sort(spins);
    std::ranges::sort(idles);
    state.counters["spin_longest_frame_ms_median"] = spins[spins.size() / 2];
    state.counters["idle_longest_frame_ms_median"] = idles[idles.size() / 2];
    state.counters["spin_to_idle"] = spins[spins.size() / 2] / idles[idles.size() / 2];
  }
  if (!drive->Errors().empty()) {
    state.SkipWithError("The game logged errors");
  }
}
BENCHMARK(SpinWheel)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);
// What a second of the map costs the main thread as it stands idle: without the tutorial, and with its step that
// points at the coal mine (its hand, its window and its lock) on show.
void MapSecond(benchmark::State& state, Tutorial tutorial) {
  TemporaryFolder folder;
  std::vector<std::string> options{"--clock", "2027-01-04T12:00:00Z"};
  if (std::getenv("DISPLAY")) {
    options.emplace_back("--window");
  }
  DriveSession drive(folder.Path() / "save", options, tutorial);
  UntilShown(drive, "GraphBasicRewardScreenState");
  // The welcome's gift, then the level it reaches.
  for (int claim = 0; claim < 4; ++claim) {
    const JsonObject screen = drive.Send("screen");
    if (screen.at("screen") == "MainState" || !TargetWith(screen, "claim")) {
      break;
    }
    drive.Send("tap claim");
    drive.Send("wait 2");
  }
  if (UntilMap(drive).at("ok") != true) {
    state.SkipWithError("The main map was not reached");
    return;
  }
  drive.Send("wait 2");
  if (tutorial == Tutorial::Taught) {
    drive.Send("tap OnboardingContinue");
    drive.Send("wait 3");
    const JsonObject screen = drive.Send("screen");
    const auto* shown = screen.if_contains("tutorial");
    if (shown == nullptr || !shown->as_object().contains("pointer")) {
      state.SkipWithError("The tutorial points at nothing on the map");
      return;
    }
  }
  const pid_t game = drive.Process();
  for (auto _ : state) {
    const std::int64_t before = RunTimeOf(game);
    drive.Send("wait 1");
    state.SetIterationTime(static_cast<double>(RunTimeOf(game) - before) * 1e-9);
  }
  if (!drive.Errors().empty()) {
    state.SkipWithError("The game logged errors");
  }
}
BENCHMARK_CAPTURE(MapSecond, Untaught, Tutorial::LeftOut)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(MapSecond, TutorialStep, Tutorial::Taught)
    ->UseManualTime()
    ->Iterations(30)
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tavrin::Testing

// The real program under a display: how long from its start to the map standing idle, against how long an empty 3D
// window takes to show its first frame in the same run, so that the machine's load weighs on both alike; then what
// the idle map costs the processor shown, and once its window is taken off the screen as a minimised window is.
//
// Two moments are timed: `shown_s`, when the loading screen gives way to the map, and `map_s`, when the screen that
// opens over the map (a new player's welcome gift, a level's reward) has finished coming in. Between the two lies
// that screen's own presentation, its items shown one after another at fixed intervals.
//
//   xvfb-run -a -s '-screen 0 1280x720x24' build/release/bin/lumex-bench --benchmark_filter=StartUp
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <fmt/format.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/paths.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace Tavrin::Testing {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto StartLimit = std::chrono::seconds(120);

// A program whose standard error is read a line at a time.
class Started {
 public:
  explicit Started(std::vector<std::string> words) {
    int errors[2];
    if (pipe2(errors, O_CLOEXEC) != 0) {
      throw std::runtime_error("No pipe for " + words.front());
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, errors[1], STDERR_FILENO);
    std::vector<char*> arguments;
    for (std::string& word : words) {
      arguments.push_back(word.data());
    }
    arguments.push_back(nullptr);
    const int spawned = posix_spawn(&process, words.front().c_str(), &actions, nullptr, arguments.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(errors[1]);
    output = errors[0];
    if (spawned != 0) {
      close(output);
      throw std::runtime_error("Cannot start " + words.front());
    }
  }
  Started(const Started&) = delete;
  Started& operator=(const Started&) = delete;
  ~Started() {
    Stop();
    close(output);
  }

  // Reads until a line holds the text; false when the program ended or the limit passed first.
  bool WaitFor(std::string_view text) {
    const auto deadline = Clock::now() + StartLimit;
    while (Clock::now() < deadline) {
      for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
        const bool found = std::string_view(pending).substr(0, end).find(text) != std::string_view::npos;
        pending.erase(0, end + 1);
        if (found) {
          return true;
        }
      }
      pollfd ready{.fd = output, .events = POLLIN, .revents = 0};
      if (poll(&ready, 1, 100) <= 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t read = ::read(output, buffer, sizeof buffer);
      if (read <= 0) {
        return false;
      }
      pending.append(buffer, static_cast<std::size_t>(read));
    }
    return false;
  }

  // Processor time of the whole program so far, in seconds.
  double ProcessorSeconds() const {
    std::ifstream file(fmt::format("/proc/{}/stat", process));
    std::string line;
    std::getline(file, line);
    // The fields after the name, which ends in the last parenthesis; user and system time are the 12th and 13th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
      if (index >= 12) {
        ticks += std::stod(field);
      }
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
  }

  // Asks the program to leave as the desktop does, reading what it still says so that it never blocks on the pipe.
  int Stop() {
    if (process <= 0) {
      return -1;
    }
    kill(process, SIGTERM);
    char buffer[4096];
    while (::read(output, buffer, sizeof buffer) > 0) {
    }
    int status = 0;
    waitpid(process, &status, 0);
    process = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  pid_t Process() const { return process; }

  // How the program stands after a wait that failed: still running, or how it ended, which it is given a few seconds
  // to do once it closed its standard error.
  std::string Outcome() {
    int status = 0;
    pid_t ended = 0;
    for (int tries = 0; tries < 50 && (ended = waitpid(process, &status, WNOHANG)) == 0; ++tries) {
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    if (ended != process) {
      return "it still runs";
    }
    process = -1;
    return WIFSIGNALED(status) ? fmt::format("it was ended by signal {}", WTERMSIG(status))
                               : fmt::format("it left with code {}", WEXITSTATUS(status));
  }

 private:
  pid_t process = -1;
  int output = -1;
  std::string pending;
};

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

std::optional<double> EmptyWindowSeconds() {
  const auto start = Clock::now();
  Started window({(InstallFolder() / "bin" / "lumex-bench").string(), "--empty-window"});
  if (!window.WaitFor("The first frame is drawn")) {
    return std::nullopt;
  }
  return SecondsSince(start);
}

// The processor's share that the program takes over a few seconds, in per cent of one core.
double ShareOver(const Started& game, std::chrono::seconds span) {
  const double before = game.ProcessorSeconds();
  std::this_thread::sleep_for(span);
  return (game.ProcessorSeconds() - before) / static_cast<double>(span.count()) * 100;
}

// Takes the game's windows off the screen, as a desktop does when it minimises one.
void Unmap(pid_t game) {
  std::system(
      fmt::format("for window in $(xdotool search --pid {}); do xdotool windowunmap $window; done", game).c_str());
}

void StartUp(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("The start-up is measured in a window: run under a display, such as xvfb-run");
    return;
  }
  TemporaryFolder folder;
  const std::string save = (folder.Path() / "save").string();
  // Nobody answers the privacy question of a new save here: the player answered it before.
  KeepPrivacyDecision(save);
  std::vector<double> windows;
  std::vector<double> shownMaps;
  std::vector<double> maps;
  double shown = 0;
  double minimised = 0;
  int run = 0;
  for (auto _ : state) {
    const auto window = EmptyWindowSeconds();
    const auto start = Clock::now();
    Started game({(InstallFolder() / "bin" / "lumex").string(), "--data", save});
    // The map stands once the navigation rests on the first screen after the map's loading: the map itself, or the
    // welcome gift and the level-up reward that a new player is given over it.
    const bool left =
        game.WaitFor("PostTransitionIn: MapLoadingState") && game.WaitFor("TransitionOut: MapLoadingState");
    const double shownMap = SecondsSince(start);
    const bool loaded = left && game.WaitFor("PostTransitionIn: ");
    const double map = SecondsSince(start);
    if (!window) {
      state.SkipWithError("The empty window drew no frame");
      return;
    }
    if (!loaded) {
      state.SkipWithError(fmt::format("The game did not reach its map: {}", game.Outcome()).c_str());
      return;
    }
    state.SetIterationTime(map);
    windows.push_back(*window);
    shownMaps.push_back(shownMap);
    maps.push_back(map);
    if (++run == state.max_iterations) {
      std::this_thread::sleep_for(std::chrono::seconds(2));
      shown = ShareOver(game, std::chrono::seconds(5));
      Unmap(game.Process());
      std::this_thread::sleep_for(std::chrono::seconds(1));
      minimised = ShareOver(game, std::chrono::seconds(5));
    }
    if (game.Stop() != 0) {
      state.SkipWithError("The game did not leave cleanly");
      return;
    }
  }
  double worst = 0;
  double worstShown = 0;
  for (std::size_t index = 0; index < maps.size(); ++index) {
    worst = std::max(worst, maps[index] / windows[index]);
    worstShown = std::max(worstShown, shownMaps[index] / windows[index]);
    state.counters[fmt::format("map_s_{}", index)] = maps[index];
    state.counters[fmt::format("shown_s_{}", index)] = shownMaps[index];
    state.counters[fmt::format("window_s_{}", index)] = windows[index];
  }
  state.counters["worst_ratio"] = worst;
  state.counters["worst_shown_ratio"] = worstShown;
  state.counters["cpu_shown_pct"] = shown;
  state.counters["cpu_minimised_pct"] = minimised;
}
// The first run makes a new player; the later ones start as a returning player does.
BENCHMARK(StartUp)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace Tavrin::Testing

/*
 * Runs lumex-drive as a child process and talks to it over two pipes, one command line out and one
 * JSON line back. Every exchange goes through Send, which keeps surplus bytes in `pending` for the
 * next call, so commands must go out one after another. The constructor already uses Send to get
 * past the privacy question, and Quit ends the exchange by closing the command pipe. The free
 * functions prepare a save's preferences, read the logs that sessions leave, and steer a running
 * session to a wanted screen.
 */
#include "support/drive_session.h"

#include <algorithm>
#include <cerrno>
#include <deque>
#include <fstream>
#include <regex>
#include <stdexcept>

#include <boost/json/serialize.hpp>
#include <fcntl.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/paths.h"
#include "support/temporary_folder.h"

// POSIX leaves it to the program to declare this; the tool is started with the test's own
// environment.
extern char** environ;

namespace Tavrin::Testing {
namespace {

// For calls such as posix_spawn that return their error number instead of setting errno.
void Check(int result, std::string_view what) {
  if (result != 0) {
    throw std::runtime_error(fmt::format("{} failed: {}", what, std::strerror(result)));
  }
}

}  // namespace

// The log stands beside the save folder, not in it: a save at "/tmp/a/save" logs to
// "/tmp/a/save-drive.log".
DriveSession::DriveSession(const std::filesystem::path& saveFolder, std::vector<std::string> options, Tutorial tutorial,
                           PrivacyAnswer privacy)
    : log(saveFolder.parent_path() / (saveFolder.filename().string() + "-drive.log")) {
  // Close-on-exec keeps the pipes' own descriptors out of the tool; the copies made by dup2 below
  // lose that flag and stay open. If the tool inherited the writing end of its own input, it would
  // never see that input end, and Quit would wait forever.
  int input[2];
  int output[2];
  if (pipe2(input, O_CLOEXEC) != 0 || pipe2(output, O_CLOEXEC) != 0) {
    throw std::runtime_error("No pipes for lumex-drive");
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, output[1], STDOUT_FILENO);
  // Appending lets a later session over the same save add to the log instead of overwriting it.
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);

  const std::string program = (InstallFolder() / "bin" / "lumex-drive").string();
  std::vector<std::string> words{program, "--data", saveFolder.string()};
  words.insert(words.end(), options.begin(), options.end());
  if (tutorial == Tutorial::LeftOut) {
    words.emplace_back("--untaught");
  }
  std::vector<char*> arguments;
  // The argument list points into the strings of `words`, so `words` must not grow or change from
  // here until the spawn. The closing null marks the list's end.
  for (std::string& word : words) {
    arguments.push_back(word.data());
  }
  arguments.push_back(nullptr);
  const int spawned = posix_spawn(&process, program.c_str(), &actions, nullptr, arguments.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The child's ends must be closed here too: while this process held the answers' writing end, a
  // tool that died would not show as end of file, and Send would sit out its whole time limit.
  close(input[0]);
  close(output[1]);
  commands = fdopen(input[1], "w");
  answers = output[0];
  Check(spawned, "Starting " + program);
  // Without a client there is no question to answer.
  if (std::find(words.begin(), words.end(), "--server-only") == words.end()) {
    AnswerPrivacyQuestion(privacy);
  }
}

// Steps the game by 0.0166 s at a time for at most 1800 rounds, about 30 s of waiting. While the
// question is up, the screen's name is not looked at, so a screen behind the dialog does not end
// the loop early.
void DriveSession::AnswerPrivacyQuestion(PrivacyAnswer answer) {
  const std::string_view button = answer == PrivacyAnswer::AcceptAll ? "acceptAll" : "denyAll";
  // As long as "until" waits for a screen: a start-up that shows neither is left for the test to find.
  for (int frames = 0; frames < 30 * 60; ++frames) {
    const JsonObject shown = Send("screen");
    const JsonArray& dialogs = shown.at("dialogs").as_array();
    if (std::find(dialogs.begin(), dialogs.end(), JsonValue("ConsentBannerDialog")) != dialogs.end()) {
      const JsonArray& targets = shown.at("targets").as_array();
      // The dialog can be listed before its button is, and a tap can be refused; either way the
      // next round tries again. A target matches by its full name or by the last part of its path,
      // so "Banner/denyAll" matches "denyAll".
      const bool pressable = std::any_of(targets.begin(), targets.end(), [&](const JsonValue& target) {
        const std::string_view name = target.at("name").as_string();
        return name == button || name.ends_with(fmt::format("/{}", button));
      });
      if (pressable && Send(fmt::format("tap {}", button)).at("ok") == true) {
        answeredPrivacy = true;
        return;
      }
    } else if (shown.contains("screen") && !shown.at("screen").as_string().empty()) {
      return;
    }
    Send("wait 0.0166");
  }
}

// Quit sets `process` to -1, so a session that a test has already ended is not waited for twice.
// The answers' pipe stays open until after the tool has left, so that it can still write on its
// way out.
DriveSession::~DriveSession() {
  if (process > 0) {
    Quit();
  }
  if (answers >= 0) {
    close(answers);
  }
}

JsonObject DriveSession::Send(std::string_view command) {
  if (!commands) {
    throw std::runtime_error("lumex-drive has quit");
  }
  fmt::print(commands, "{}\n", command);
  // The stream to a pipe is buffered; without the flush the command would stay here while the loop
  // below waits for its answer.
  std::fflush(commands);
  // One deadline covers the whole answer, however many pieces it arrives in.
  const auto deadline = std::chrono::steady_clock::now() + AnswerLimit;
  std::size_t end = std::string::npos;
  while ((end = pending.find('\n')) == std::string::npos) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    pollfd ready{.fd = answers, .events = POLLIN, .revents = 0};
    // Time that has run out counts as a timeout without calling poll, since a negative timeout
    // would make poll wait without limit.
    const int polled = left.count() > 0 ? poll(&ready, 1, static_cast<int>(left.count())) : 0;
    if (polled == 0) {
      throw std::runtime_error(
          fmt::format("lumex-drive gave no answer to \"{}\" in {} s", command, AnswerLimit.count()));
    }
    if (polled < 0 && errno == EINTR) {
      continue;
    }
    char buffer[4096];
    const ssize_t read = ::read(answers, buffer, sizeof buffer);
    // Zero bytes mean that the tool closed its output.
    if (read <= 0) {
      throw std::runtime_error(fmt::format("lumex-drive ended before it answered \"{}\"", command));
    }
    pending.append(buffer, static_cast<std::size_t>(read));
  }
  const std::string line = pending.substr(0, end);
  // Drops the line and its newline but keeps what came after it, which belongs to the next answer.
  pending.erase(0, end + 1);
  return ParseJson(line).as_object();
}

std::vector<std::string> DriveSession::Errors() {
  std::vector<std::string> errors;
  const JsonObject answer = Send("errors");
  for (const JsonValue& error : answer.at("errors").as_array()) {
    errors.emplace_back(error.as_string());
  }
  return errors;
}

// The end of its input is what tells the tool to leave. The wait is repeated when a signal
// interrupts it, and it collects the exit status so that no zombie process remains.
int DriveSession::Quit() {
  if (commands) {
    std::fclose(commands);
    commands = nullptr;
  }
  int status = 0;
  while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
  }
  process = -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Reads the log from the start but holds no more than `lines` lines plus the newest: with a limit
// of 2, lines a, b, c leave b and c. A log that cannot be opened gives an empty text.
std::string DriveSession::LogTail(std::size_t lines) const {
  std::ifstream file(log);
  std::deque<std::string> tail;
  for (std::string line; std::getline(file, line);) {
    tail.push_back(std::move(line));
    if (tail.size() > lines) {
      tail.pop_front();
    }
  }
  std::string text;
  for (const std::string& line : tail) {
    text += line + "\n";
  }
  return text;
}

void KeepPrivacyDecision(const std::filesystem::path& saveFolder, PrivacyAnswer answer) {
  std::filesystem::create_directories(saveFolder);
  const std::filesystem::path file = saveFolder / "preferences.json";
  // Preferences already in the file are read first and written back, so only the decision is
  // replaced.
  JsonObject preferences;
  if (std::ifstream kept(file); kept) {
    const std::string text((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>());
    preferences = ParseJson(text).as_object();
  }
  const bool granted = answer == PrivacyAnswer::AcceptAll;
  // The decision is stored as a string that itself contains JSON, not as a nested object. Doubled
  // braces are fmt's escape for single ones, and `granted` is written as true or false.
  preferences["Privacy_ConsentDecision"] = fmt::format(
      R"({{"consents":[{{"templateId":"analytics-vendor","status":{}}}],"shouldCollectConsent":true}})", granted);
  std::ofstream(file) << boost::json::serialize(preferences);
}

// Asks for a leading capital, at least one slash and no blanks, over the whole text:
// "UI/Mine/Send" is a key, while "Send", "24/7" and "Level 3/5" are not.
bool LooksLikeTextKey(std::string_view text) {
  static const std::regex key(R"(^[A-Z][A-Za-z0-9_]*(/[A-Za-z0-9_.\-]+)+$)");
  return std::regex_match(text.begin(), text.end(), key);
}

// Takes the first match in each line; a pattern with groups "3" and "7" adds "3 7". Equal results
// merge in the set, and a pattern without groups can only add an empty string.
std::set<std::string> MatchesInLog(const std::filesystem::path& log, const std::regex& pattern) {
  std::set<std::string> found;
  std::ifstream input(log);
  std::smatch match;
  for (std::string line; std::getline(input, line);) {
    if (std::regex_search(line, match, pattern)) {
      std::string groups;
      for (std::size_t group = 1; group < match.size(); ++group) {
        groups += (group > 1 ? " " : "") + match[group].str();
      }
      found.insert(std::move(groups));
    }
  }
  return found;
}

// Only the kind is captured, so answers to different requests of one kind count once: "Response
// 12:101.4 ..." gives "101.4".
std::set<std::string> AnswersRead(const std::filesystem::path& log) {
  // The communication hub traces each answer it read as "Response <request>:<service>.<action> <bytes> <format>".
  static const std::regex answer(R"(^Response \d+:(\d+\.\d+) )");
  return MatchesInLog(log, answer);
}

// Splits at the first blank, so the stage may itself contain blanks; a kind without one gets an
// empty stage. Blank lines and those starting with '#' are skipped, and a kind listed twice keeps
// its later stage.
std::map<std::string, std::string> FirstHourAnswers() {
  std::map<std::string, std::string> kinds;
  std::ifstream input(FixtureFolder() / "play" / "first_hour_answers.txt");
  for (std::string line; std::getline(input, line);) {
    if (!line.empty() && line.front() != '#') {
      const auto blank = line.find(' ');
      kinds[line.substr(0, blank)] = blank == std::string::npos ? std::string() : line.substr(blank + 1);
    }
  }
  return kinds;
}

// Checks one way only: a recorded kind that the log lacks does not fail. All missing kinds go into
// one message, and the test continues after it.
void ExpectFirstHourAnswersRecorded(const std::filesystem::path& log) {
  const std::map<std::string, std::string> recorded = FirstHourAnswers();
  std::vector<std::string> missing;
  for (const std::string& kind : AnswersRead(log)) {
    if (!recorded.contains(kind)) {
      missing.push_back(kind);
    }
  }
  EXPECT_TRUE(missing.empty()) << "The first hour now reads answers that tests/play/first_hour_answers.txt lacks, so "
                                  "that the thin-answer play test leaves them whole: "
                               << fmt::format("{}", fmt::join(missing, ", "));
}

bool ShowsOfferDialog(const JsonObject& screen) {
  if (!screen.contains("dialogs")) {
    return false;
  }
  const JsonArray& dialogs = screen.at("dialogs").as_array();
  return std::find(dialogs.begin(), dialogs.end(), JsonValue("OfferDialog")) != dialogs.end();
}

// Looks at the screen up to 80 times and acts on what it finds. A login tab followed by a calm map
// adds 1 + 0.5 + 4 = 5.5 s to `waited`. If the tries run out, the last "until" still runs, and its
// answer tells whether the screen came.
JsonObject UntilShown(DriveSession& drive, std::string_view screen, JsonObject* loginTab, double* waited) {
  const std::string until = fmt::format("until {}", screen);
  const auto wait = [&](double seconds) {
    drive.Send(fmt::format("wait {}", seconds));
    if (waited != nullptr) {
      *waited += seconds;
    }
  };
  bool seen = false;
  for (int tries = 0; tries < 80; ++tries) {
    const JsonObject answer = drive.Send("screen");
    const std::string shown = answer.contains("screen") ? std::string(answer.at("screen").as_string()) : std::string();
    // The map still there after a while: it hands over to the login tab as it comes in, or once the reward it came
    // back with has landed in its counters.
    if (shown == screen) {
      // The offers that pop up over the map by themselves, one after another: closed, as the player may.
      if (screen == "MainState" && ShowsOfferDialog(answer)) {
        // Closing an offer leaves `seen` as it was, so a map already seen once need not be waited
        // for again.
        drive.Send("back");
        wait(0.5);
        continue;
      }
      // The map must be found on two looks with no other screen found between them; other screens
      // are accepted at first sight.
      if (seen || screen != "MainState") {
        return drive.Send(until);
      }
      seen = true;
      wait(4);
      continue;
    }
    seen = false;
    // Closed once it stands idle, and given the time to go: a second press would reach the map and ask to leave.
    if (shown == "QuestState" && screen != "QuestState" && drive.Send("until QuestState").at("ok") == true) {
      if (loginTab != nullptr) {
        *loginTab = drive.Send("screen");
      }
      drive.Send("back");
      wait(1);
    }
    wait(0.5);
  }
  return drive.Send(until);
}

}  // namespace Tavrin::Testing

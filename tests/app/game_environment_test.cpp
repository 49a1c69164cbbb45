// The game as players start it, with a watch in front of the C library's writers of the environment: nothing guards
// the environment, so a thread that reads it while another adds to it may read freed memory and crash the game at
// its start. The game's own start writes it only while no other thread runs.
#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include "base/paths.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace Tavrin::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

TEST(GameEnvironment, IsWrittenBeforeTheStartRunsAnotherThread) {
  if (std::getenv("DISPLAY") == nullptr) {
    GTEST_SKIP() << "the game opens a real window, which needs a display";
  }
  TemporaryFolder folder;
  const std::filesystem::path save = folder.Path() / "save";
  const std::filesystem::path log = folder.Path() / "game.log";
  // A player who answered the privacy question before: nobody is there to answer it.
  KeepPrivacyDecision(save);

  std::string program = (InstallFolder() / "bin" / "lumex").string();
  std::string option = "--data";
  std::string data = save.string();
  std::vector<char*> arguments{program.data(), option.data(), data.data(), nullptr};
  std::string watch = std::string("LD_PRELOAD=") + LUMEX_ENVIRONMENT_WATCH;
  std::vector<char*> environment{watch.data()};
  // The game starts with none of the settings that it writes itself, whatever this process's own windows set before.
  const auto setByTheGame = [](std::string_view variable) {
    return std::ranges::any_of(std::array{"LD_PRELOAD=", "QT_QPA_PLATFORM=", "QSG_RENDER_LOOP=",
                                          "QT_QPA_UPDATE_IDLE_TIME=", "QSG_ATLAS_WIDTH=", "QSG_ATLAS_HEIGHT="},
                               [variable](std::string_view name) { return variable.starts_with(name); });
  };
  for (char** each = environ; *each != nullptr; ++each) {
    if (!setByTheGame(*each)) {
      environment.push_back(*each);
    }
  }
  environment.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t process = -1;
  const int spawned = posix_spawn(&process, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0) << "the game did not start";

  // The window stands and the loading has begun: every setting of the start is made.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
  while (ReadAll(log).find("[NAVUI] TransitionIn: LoadingState") == std::string::npos &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
  }
  kill(process, SIGTERM);
  int status = 0;
  while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
  }
  const std::string written = ReadAll(log);
  ASSERT_THAT(written, testing::HasSubstr("[NAVUI] TransitionIn: LoadingState")) << written;
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << written;

  const std::regex told(R"(The environment's (\S+) is written by \w+ while (\d+) threads run)");
  std::vector<std::string> names;
  std::vector<std::string> whileOthersRan;
  for (auto each = std::sregex_iterator(written.begin(), written.end(), told); each != std::sregex_iterator(); ++each) {
    names.push_back((*each)[1]);
    if ((*each)[2] != "1") {
      whileOthersRan.push_back((*each)[0]);
    }
  }
  // The window's own settings are among what is written, so the watch saw the writes.
  EXPECT_THAT(names, testing::Contains("QSG_RENDER_LOOP"));
  EXPECT_THAT(whileOthersRan, testing::IsEmpty());
}

}  // namespace
}  // namespace Tavrin::Testing

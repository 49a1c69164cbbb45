// The game as players start it: the real program in a real window, asked to stop by the system once its notifications
// are ready. Closing the window pauses the game, and a paused game schedules its notifications, so everything the
// game was given (the window, the clock, the notification service) must still stand when the game goes.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "base/paths.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

extern char** environ;

namespace Tavrin::Testing {
namespace {

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

class GameQuit : public testing::Test {
 protected:
  void SetUp() override {
    if (std::getenv("DISPLAY") == nullptr) {
      GTEST_SKIP() << "the game opens a real window, which needs a display";
    }
  }

  void Start() {
    std::filesystem::create_directories(save);
    // A player who answered the privacy question before: nobody is there to answer it.
    KeepPrivacyDecision(save);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    std::string program = (InstallFolder() / "bin" / "lumex").string();
    std::string option = "--data";
    std::string folder = save.string();
    std::vector<char*> arguments{program.data(), option.data(), folder.data(), nullptr};
    // Freed memory is overwritten, so that a use after free crashes in every build rather than only in some.
    std::string perturb = "MALLOC_PERTURB_=165";
    std::vector<char*> environment{perturb.data()};
    for (char** each = environ; *each != nullptr; ++each) {
      environment.push_back(*each);
    }
    environment.push_back(nullptr);
    const int spawned = posix_spawn(&process, program.c_str(), &actions, nullptr, arguments.data(), environment.data());
    posix_spawn_file_actions_destroy(&actions);
    ASSERT_EQ(spawned, 0) << "the game did not start";
  }

  // Whether the log came to hold the text within the limit, looked at as the game runs on real time.
  bool AwaitLog(const std::string& text, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (ReadAll(log).find(text) != std::string::npos) {
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    return false;
  }

  // The status the game left with after the signal.
  int Stop(int signal) {
    kill(process, signal);
    int status = 0;
    while (waitpid(process, &status, 0) < 0 && errno == EINTR) {
    }
    process = -1;
    return status;
  }

  void TearDown() override {
    if (process > 0) {
      Stop(SIGKILL);
    }
  }

  TemporaryFolder folder;
  std::filesystem::path save = folder.Path() / "save";
  std::filesystem::path log = folder.Path() / "game.log";
  pid_t process = -1;
};

TEST_F(GameQuit, LeavesCleanlyWhenStoppedWithItsNotificationsReady) {
  Start();
  ASSERT_TRUE(AwaitLog("LocalNotifications - Initialization finished", std::chrono::seconds(120))) << ReadAll(log);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const int status = Stop(SIGTERM);
  const std::string written = ReadAll(log);
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "; its log:\n" << written;
  EXPECT_EQ(WEXITSTATUS(status), 0) << written;
  EXPECT_THAT(written, testing::Not(testing::HasSubstr("LogError"))) << written;
}

}  // namespace
}  // namespace Tavrin::Testing

// The game started where there is no display: it says so and leaves with its own exit code.
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <spawn.h>
#include <sys/wait.h>

#include "base/paths.h"
#include "support/temporary_folder.h"

// Spawns the installed program with an argument list and environment built by hand, sends its
// standard error to a log in a temporary folder, waits for it to end, then checks the exit code
// and the logged text. The test process's own environment is only read, never changed.
extern char** environ;

namespace Tavrin::Testing {
namespace {

TEST(NoDisplay, TheGameSaysSoAndLeavesWithItsOwnCode) {
  TemporaryFolder folder;
  const auto log = folder.Path() / "game.log";
  const auto save = folder.Path() / "save";

  std::vector<std::string> environment;
  for (char** entry = environ; *entry; ++entry) {
    const std::string_view variable(*entry);
    // The equals sign keeps each match to the whole name: DISPLAY=:0 is dropped, while a variable
    // such as DISPLAY_MODE=1 still passes.
    if (!variable.starts_with("DISPLAY=") && !variable.starts_with("WAYLAND_DISPLAY=")) {
      environment.emplace_back(variable);
    }
  }
  // These pointers lead into the strings' own buffers, so the strings must all be in place first
  // and stay unchanged until the spawn.
  std::vector<char*> environmentPointers;
  for (auto& variable : environment) {
    environmentPointers.push_back(variable.data());
  }
  environmentPointers.push_back(nullptr);

  const std::string program = (InstallFolder() / "bin" / "lumex").string();
  std::vector<std::string> arguments{program, "--data", save.string()};
  std::vector<char*> argumentPointers;
  for (auto& argument : arguments) {
    argumentPointers.push_back(argument.data());
  }
  argumentPointers.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t process = 0;
  const int spawned =
      posix_spawn(&process, program.c_str(), &actions, nullptr, argumentPointers.data(), environmentPointers.data());
  posix_spawn_file_actions_destroy(&actions);
  ASSERT_EQ(spawned, 0) << program;
  int status = 0;
  ASSERT_EQ(waitpid(process, &status, 0), process);

  // A child ended by a signal has no exit code to read, so this check comes first.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 3);
  std::stringstream said;
  said << std::ifstream(log).rdbuf();
  EXPECT_THAT(said.str(), testing::HasSubstr("There is no display to open the window on"));
}

}  // namespace
}  // namespace Tavrin::Testing

/*
 * Checks how the data folder is chosen and how a lock keeps it to one holder. The choice is tested
 * as a plain function of an optional path and a lookup of environment variables, so the real
 * environment plays no part. The lock tests work on disk in a temporary folder, where the lock
 * makes the folder itself and reports a refusal as text instead of throwing.
 */
#include "platform/data_folder.h"

#include <map>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;

// The map is moved into the lambda, so the returned lookup stays usable after the argument is
// gone. An unset name gives nullopt, which differs from a variable set to an empty string.
Environment Variables(std::map<std::string, std::string, std::less<>> values) {
  return [values = std::move(values)](std::string_view name) -> std::optional<std::string> {
    const auto found = values.find(name);
    return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
}

TEST(DataFolder, IsChosenByOptionThenByTheDesktopsRules) {
  struct Case {
    std::optional<std::filesystem::path> Given;
    std::map<std::string, std::string, std::less<>> Variables;
    std::optional<std::filesystem::path> Expected;
  };
  // A given path wins over both variables. A relative or empty XDG_DATA_HOME counts as unset and
  // HOME is used; with neither variable there is no folder to name.
  const std::vector<Case> cases = {
      {"/saves/mine", {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ada"}}, "/saves/mine"},
      {{}, {{"XDG_DATA_HOME", "/data"}, {"HOME", "/home/ada"}}, "/data/lumex"},
      {{}, {{"XDG_DATA_HOME", "relative/data"}, {"HOME", "/home/ada"}}, "/home/ada/.local/share/lumex"},
      {{}, {{"XDG_DATA_HOME", ""}, {"HOME", "/home/ada"}}, "/home/ada/.local/share/lumex"},
      {{}, {}, std::nullopt},
  };
  for (const Case& each : cases) {
    EXPECT_EQ(ChooseDataFolder(each.Given, Variables(each.Variables)), each.Expected);
  }
}

TEST(DataFolder, IsHeldByOneInstanceAtATime) {
  const Testing::TemporaryFolder folder;
  // Neither "new" nor "lumex" exists yet, so the lock has to make both levels.
  const auto data = folder.Path() / "new" / "lumex";
  {
    const DataFolderLock first(data);
    ASSERT_TRUE(first.IsHeld()) << first.Refusal();

    const DataFolderLock second(data);
    EXPECT_FALSE(second.IsHeld());
    EXPECT_THAT(second.Refusal(), HasSubstr("already running with the data folder " + data.string()));
  }
  // The first lock ended with the block above, which frees the folder for a new one.
  EXPECT_TRUE(DataFolderLock(data).IsHeld());
  using std::filesystem::perms;
  for (const auto& made : {data, data.parent_path()}) {
    EXPECT_EQ(std::filesystem::status(made).permissions() & (perms::group_all | perms::others_all), perms::none);
  }
}

TEST(DataFolder, ThatCannotBeMadeIsRefusedWithTheReason) {
  const Testing::TemporaryFolder folder;
  // An ordinary file stands where a parent folder is needed, so no folder can be made beneath it.
  RealFileSystem().Write(folder.Path() / "file", "not a folder");

  const DataFolderLock lock(folder.Path() / "file" / "lumex");

  EXPECT_FALSE(lock.IsHeld());
  EXPECT_THAT(lock.Refusal(), HasSubstr("cannot be made"));
}

}  // namespace
}  // namespace Tavrin

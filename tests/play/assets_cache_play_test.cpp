// What a start of the game does to the downloaded assets in the save folder: files of resources that the
// configuration no longer names go, with their records and emptied folders; temporary files unused for longer than
// the retention go; a fresh one stays. And the build says which version it is.
#include <array>
#include <cstdio>
#include <fstream>

#include <fcntl.h>
#include <gmock/gmock.h>
#include <sys/stat.h>

#include "base/json/json.h"
#include "base/paths.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

using testing::UnorderedElementsAre;

// The game's clock; the tidy reads it.
constexpr std::int64_t GameNow = 1799064000;  // 2027-01-04T12:00:00Z
constexpr std::int64_t Day = 24 * 60 * 60;

void Put(const std::filesystem::path& file, std::string_view text, std::int64_t usedAt) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
  const std::array<timespec, 2> times = {timespec{.tv_sec = usedAt, .tv_nsec = 0},
                                         timespec{.tv_sec = 0, .tv_nsec = UTIME_OMIT}};
  ::utimensat(AT_FDCWD, file.c_str(), times.data(), 0);
}

std::vector<std::string> Files(const std::filesystem::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    files.push_back(entry.path().lexically_relative(root).generic_string() + (entry.is_directory() ? "/" : ""));
  }
  return files;
}

std::string VersionOfTheGame() {
  const std::string command = (InstallFolder() / "bin" / "lumex").string() + " --version";
  std::FILE* output = ::popen(command.c_str(), "r");
  std::string text;
  std::array<char, 256> buffer{};
  while (output != nullptr && std::fgets(buffer.data(), buffer.size(), output) != nullptr) {
    text += buffer.data();
  }
  if (output != nullptr) {
    ::pclose(output);
  }
  return text;
}

TEST(AssetsCache, AStartTidiesTheCachedAssetsOfTheSaveFolder) {
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  const std::string meta = R"({"fileVersion":1,"mimeType":"image/png","fileExtension":".png"})";
  const std::string bare = R"({"fileVersion":1,"mimeType":"","fileExtension":""})";
  Put(save / "AssetBundles/retired/winter.png", "picture", GameNow);
  Put(save / "AssetBundles/retired/winter.meta", meta, GameNow);
  Put(save / "Temp/stale_12.png", "picture", GameNow - 30 * Day);
  Put(save / "Temp/stale_12.meta", meta, GameNow - 30 * Day);
  Put(save / "Temp/fresh_34", "picture", GameNow - Day);
  Put(save / "Temp/fresh_34.meta", bare, GameNow - Day);
  {
    DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"});
    UntilMap(drive);
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  std::vector<std::string> cached;
  for (const std::string& file : Files(save)) {
    if (file.starts_with("AssetBundles") || file.starts_with("Temp")) {
      cached.push_back(file);
    }
  }
  EXPECT_THAT(cached, UnorderedElementsAre("Temp/", "Temp/fresh_34", "Temp/fresh_34.meta"));

  std::ifstream config(GeneratedFolder() / "Core" / "config.json");
  const std::string text((std::istreambuf_iterator<char>(config)), std::istreambuf_iterator<char>());
  const JsonObject build = ParseJson(text).as_object().at("BuildInfo").as_object();
  const std::string version(build.at("version").as_string());
  EXPECT_FALSE(version.empty());
  EXPECT_THAT(VersionOfTheGame(), testing::HasSubstr(version));
}

}  // namespace
}  // namespace Tavrin::Testing

// The library's own values across runs of the game: a first run leaves its Local container in the preferences, in
// chunks that its key list names; a second run reads them without a complaint; and a run over a damaged chunk sets
// the container aside, keeps a copy of the damage, and still reaches the map.
#include <fstream>
#include <regex>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "base/json/json.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

JsonObject ReadPreferences(const std::filesystem::path& file) {
  std::ifstream stream(file);
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  return ParseJson(text).as_object();
}

std::vector<std::string> Split(std::string_view list) {
  std::vector<std::string> items;
  for (std::size_t start = 0; start <= list.size();) {
    const std::size_t separator = std::min(list.find(';', start), list.size());
    items.emplace_back(list.substr(start, separator - start));
    start = separator + 1;
  }
  return items;
}

TEST(LibraryData, TheLocalContainerOutlivesTheGameAndADamagedChunkIsSetAside) {
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  const auto preferences = save / "preferences.json";
  {
    DriveSession drive(save);
    UntilMap(drive);
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  JsonObject stored = ReadPreferences(preferences);
  ASSERT_TRUE(stored.contains("dict_formatter_meta_0")) << "the Local container was not saved";
  const std::vector<std::string> listed = Split(stored.at("dict_formatter_meta_0").as_string());
  std::vector<std::string> present;
  const std::regex chunk(R"(chunk_0_(0|[1-9][0-9]*)(__.*)?)");
  const std::regex base64(R"([A-Za-z0-9+/]*={0,2})");
  for (const auto& entry : stored) {
    const std::string key(entry.key());
    if (!std::regex_match(key, chunk)) {
      continue;
    }
    present.push_back(key);
    const std::string value(entry.value().as_string());
    EXPECT_LE(value.size(), 262139U) << key;
    EXPECT_TRUE(std::regex_match(value, base64)) << key;
  }
  EXPECT_THAT(listed, testing::UnorderedElementsAreArray(present));

  {
    DriveSession drive(save);
    UntilMap(drive);
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }

  stored = ReadPreferences(preferences);
  stored[listed.front()] = "AAAA";
  std::ofstream(preferences) << boost::json::serialize(stored);
  DriveSession drive(save);
  JsonObject shown = UntilMap(drive);
  // The session may open on rewards that the game's own progress holds; claiming them leads on to the map.
  const auto offersClaim = [](const JsonObject& screen) {
    return std::ranges::any_of(screen.at("targets").as_array(),
                               [](const JsonValue& target) { return target.at("name") == "claim"; });
  };
  for (int reward = 0; reward < 6 && shown.at("ok") != true && offersClaim(shown); ++reward) {
    ASSERT_EQ(drive.Send("tap claim").at("ok"), true) << drive.LogTail();
    shown = UntilMap(drive);
  }
  EXPECT_EQ(shown.at("ok"), true) << boost::json::serialize(shown);
  EXPECT_THAT(drive.Errors(), testing::Contains(testing::HasSubstr(
                                  "Unable to load data from container 'Local'. Marking container as corrupted.")));
  EXPECT_FALSE(std::filesystem::is_empty(save / "DataContainerDump"));
  EXPECT_EQ(drive.Quit(), 0) << drive.LogTail();
}

}  // namespace
}  // namespace Tavrin::Testing

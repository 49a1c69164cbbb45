// The loading screen when the player cannot be loaded: a content edition without a usable first player makes the
// server refuse a new player. The loading must stop there, say why and offer to try again, and never go on to build
// a map for a player it does not have.
#include <fstream>
#include <map>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

bool Shows(const JsonObject& screen, std::string_view text) {
  for (const JsonValue& shown : screen.at("texts").as_array()) {
    if (shown.as_string() == text) {
      return true;
    }
  }
  return false;
}

TEST(LoadingStops, AUserTheServerRefusesStopsTheLoadingWithWhyAndNoMapIsBuilt) {
  TemporaryFolder folder;
  const auto content = folder.Path() / "content";
  std::filesystem::create_directories(content / "definitions");
  std::ofstream(content / "definitions" / "UserInitialDefinitions.json") << R"({"lastId":1,"version":-1,"Data":{}})";

  DriveSession drive(folder.Path() / "save", {"--clock", "2027-01-04T12:00:00Z", "--content", content.string()});
  ASSERT_EQ(drive.Send("wait 10").at("ok"), true) << drive.LogTail();
  const JsonObject screen = drive.Send("screen");
  EXPECT_EQ(screen.at("screen"), "LoadingState") << boost::json::serialize(screen);
  EXPECT_EQ(screen.at("dialogs").as_array().size(), 1u) << boost::json::serialize(screen);
  EXPECT_TRUE(Shows(screen, "The loading stopped")) << boost::json::serialize(screen);
  EXPECT_THAT(drive.Errors(), testing::Contains(testing::HasSubstr("Error during loading user")));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "save" / "ContinentTable.json")) << "no map was made";

  // Trying again goes through the loading once more and stops the same way, the game still whole.
  ASSERT_EQ(drive.Send("tap positive").at("ok"), true);
  ASSERT_EQ(drive.Send("wait 10").at("ok"), true) << drive.LogTail();
  const JsonObject again = drive.Send("screen");
  EXPECT_EQ(again.at("screen"), "LoadingState") << boost::json::serialize(again);
  EXPECT_TRUE(Shows(again, "The loading stopped")) << boost::json::serialize(again);
  EXPECT_THAT(drive.Errors(), testing::Contains(testing::HasSubstr("Error during loading user")));
  EXPECT_EQ(drive.Quit(), 0) << drive.LogTail();
}

// A played save whose player table was emptied, as a crash of the disk or a hand can leave it: the game refuses to
// open it, names the file under a heading that says so, and keeps every file as it was. With the table put back, the
// railway is there as it was left, its coins not paid out again.
TEST(LoadingStops, APlayedSaveWithAnEmptiedTableNamesItAndKeepsItUntilItIsBack) {
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  const auto coins = [](DriveSession& drive) {
    return boost::json::serialize(drive.Send("request 15 1").at("body").at("Currencies"));
  };
  std::string played;
  {
    DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"});
    ASSERT_EQ(drive.Send("wait 10").at("ok"), true) << drive.LogTail();
    played = coins(drive);
    EXPECT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  const std::string users = ReadFile(save / "UserTable.json");
  const auto list = [&] {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(save)) {
      if (entry.path().extension() == ".json" && entry.path().filename() != "preferences.json") {
        files[entry.path().filename().string()] = ReadFile(entry.path());
      }
    }
    return files;
  };
  RealFileSystem().Write(save / "UserTable.json", "");
  const auto damaged = list();
  {
    DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"});
    ASSERT_EQ(drive.Send("wait 10").at("ok"), true) << drive.LogTail();
    const JsonObject screen = drive.Send("screen");
    EXPECT_EQ(screen.at("screen"), "LoadingState") << boost::json::serialize(screen);
    EXPECT_TRUE(Shows(screen, "A saved file is damaged")) << boost::json::serialize(screen);
    EXPECT_THAT(boost::json::serialize(screen.at("texts")), testing::HasSubstr("damaged: UserTable.json."));
    drive.Quit();
  }
  EXPECT_EQ(list(), damaged) << "nothing is written over a damaged save";

  RealFileSystem().Write(save / "UserTable.json", users);
  DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"});
  ASSERT_EQ(drive.Send("wait 10").at("ok"), true) << drive.LogTail();
  EXPECT_EQ(coins(drive), played);
  EXPECT_EQ(drive.Quit(), 0) << drive.LogTail();
}

}  // namespace
}  // namespace Tavrin::Testing

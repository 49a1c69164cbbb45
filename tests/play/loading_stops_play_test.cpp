// The loading screen when the player cannot be loaded: a content edition without a usable first player makes the
// server refuse a new player. The loading must stop there, say why and offer to try again, and never go on to build
// a map for a player it does not have.
#include <fstream>

#include <boost/json/serialize.hpp>
#include <gmock/gmock.h>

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

}  // namespace
}  // namespace Tavrin::Testing

// A new player's first session, played as a person plays it through lumex-drive: the game starts, is played, quits and
// starts again over the same save, with nothing logged as an error and no text key shown on the way.
#include <boost/json/serialize.hpp>
#include <fmt/format.h>
#include <gmock/gmock.h>

#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

using testing::IsEmpty;

class Journey : public testing::Test {
 protected:
  void Start() { drive.emplace(folder.Path() / "save", std::vector<std::string>{"--clock", "2027-01-04T12:00:00Z"}); }

  // Quits as a player closes the game, and tells whether the tool left cleanly.
  void Quit() {
    ASSERT_EQ(drive->Quit(), 0) << "lumex-drive did not leave cleanly; its log ends:\n" << drive->LogTail();
    drive.reset();
  }

  JsonObject Send(std::string_view command) {
    JsonObject answer = drive->Send(command);
    EXPECT_EQ(answer.at("ok"), true) << command << ": " << boost::json::serialize(answer) << "\n" << drive->LogTail();
    return answer;
  }

  // What the screen shows, checked as a player would frown at it: no text key and nothing logged as an error.
  JsonObject Look() {
    JsonObject screen = Send("screen");
    for (const JsonValue& text : screen.at("texts").as_array()) {
      EXPECT_FALSE(LooksLikeTextKey(text.as_string())) << "a text key on " << screen.at("screen") << ": " << text;
    }
    for (const JsonValue& target : screen.at("targets").as_array()) {
      const auto& caption = target.at("text").as_string();
      EXPECT_FALSE(LooksLikeTextKey(caption)) << "a text key on " << screen.at("screen") << ": " << caption;
    }
    EXPECT_THAT(drive->Errors(), IsEmpty()) << "on " << screen.at("screen");
    return screen;
  }

  TemporaryFolder folder;
  std::optional<DriveSession> drive;
};

TEST_F(Journey, ANewPlayerReachesTheMapAndFindsItAgainAfterARestart) {
  Start();
  // The loading and map-loading screens run first; the map appears with the player's level and top bar.
  Send("until MainState");
  const JsonObject first = Look();
  EXPECT_THAT(first.at("texts").as_array(),
              testing::IsSupersetOf({JsonValue("500"), JsonValue("50"), JsonValue("150")}));
  EXPECT_FALSE(first.at("targets").as_array().empty());
  Quit();

  Start();
  Send("until MainState");
  EXPECT_EQ(Look().at("texts"), first.at("texts"));
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

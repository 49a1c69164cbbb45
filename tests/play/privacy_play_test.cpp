// The privacy question of a first start, and the player's choices, changed from Settings, kept across runs of the
// game.
#include <fstream>

#include <gmock/gmock.h>

#include "base/json/json.h"
#include "support/drive_session.h"
#include "support/temporary_folder.h"

namespace Tavrin::Testing {
namespace {

// Drives the game through its privacy choices and checks the decision both on the reported screens
// and in the save's preferences.json. Each test runs two sessions in turn on one save folder,
// their clocks a day apart, and reads the file only once a session has quit with code 0. The
// helpers bring a session to the choices, look for a text that matches exactly, and fetch the kept
// decision.
bool Shows(const JsonObject& screen, std::string_view text) {
  for (const JsonValue& shown : screen.at("texts").as_array()) {
    if (shown.as_string() == text) {
      return true;
    }
  }
  return false;
}

// The decision is JSON text held inside a string value; it comes back unparsed, so a comparison
// with it depends on key order and spacing too. A missing key or a value that is not a string
// gives an empty string.
std::string KeptDecision(const std::filesystem::path& save) {
  std::ifstream stream(save / "preferences.json");
  const std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
  const JsonObject preferences = ParseJson(text).as_object();
  const auto* kept = preferences.if_contains("Privacy_ConsentDecision");
  return kept != nullptr && kept->is_string() ? std::string(kept->as_string()) : std::string();
}

// The map, the rewards that a first day brings claimed on the way.
JsonObject ReachMap(DriveSession& drive) {
  UntilMap(drive);
  // The tap is part of the condition, so the first one refused ends the loop: with two rewards
  // waiting, two taps succeed and the third stops it. Six is the limit.
  for (int screens = 0; screens < 6 && drive.Send("tap claim").at("ok") == true; ++screens) {
    drive.Send("wait 3");
  }
  return UntilMap(drive);
}

JsonObject OpenPrivacyChoices(DriveSession& drive) {
  ReachMap(drive);
  drive.Send("tap settings");
  drive.Send("wait 1");
  drive.Send("tap privacy");
  drive.Send("wait 1");
  return drive.Send("screen");
}

TEST(PrivacyPlay, ANewSaveAsksBeforeItsFirstScreenAndARestartAsksNothing) {
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  {
    DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"}, Tutorial::LeftOut, PrivacyAnswer::DenyAll);
    EXPECT_TRUE(drive.AnsweredPrivacy()) << "the question comes before any screen\n" << drive.LogTail();
    EXPECT_EQ(ReachMap(drive).at("ok"), true) << drive.LogTail();
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    // An assertion, not an expectation: after a failed exit the test stops here, before the file
    // is read or a second session starts.
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  EXPECT_EQ(KeptDecision(save), R"({"consents":[{"templateId":"analytics-vendor","status":false}],)"
                                R"("shouldCollectConsent":true})");
  {
    DriveSession drive(save, {"--clock", "2027-01-05T12:00:00Z"});
    EXPECT_FALSE(drive.AnsweredPrivacy()) << "the kept decision stands";
    const JsonObject choices = OpenPrivacyChoices(drive);
    EXPECT_TRUE(Shows(choices, "Privacy choices")) << drive.LogTail();
    // Saved untouched: the switch showed the refusal kept.
    drive.Send("tap save");
    drive.Send("wait 1");
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  EXPECT_THAT(KeptDecision(save), testing::HasSubstr(R"("status":false)"));
}

TEST(PrivacyPlay, ChoicesMadeInSettingsSurviveARestart) {
  TemporaryFolder folder;
  const auto save = folder.Path() / "save";
  {
    DriveSession drive(save, {"--clock", "2027-01-04T12:00:00Z"});
    const JsonObject choices = OpenPrivacyChoices(drive);
    EXPECT_TRUE(Shows(choices, "Privacy choices")) << drive.LogTail();
    EXPECT_TRUE(Shows(choices, "Gameplay analytics"));
    for (const JsonValue& text : choices.at("texts").as_array()) {
      EXPECT_FALSE(LooksLikeTextKey(text.as_string())) << text;
    }
    // The switch starts off: the first start's question was answered "deny all".
    drive.Send("tap consentToggle");
    drive.Send("tap save");
    drive.Send("wait 1");
    EXPECT_THAT(drive.Send("screen").at("dialogs").as_array(), testing::SizeIs(1)) << "the settings stay open";
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  // One tap on the switch turned the refusal into true, and the template's id and the other field
  // stay as they were.
  EXPECT_EQ(KeptDecision(save), R"({"consents":[{"templateId":"analytics-vendor","status":true}],)"
                                R"("shouldCollectConsent":true})");
  {
    DriveSession drive(save, {"--clock", "2027-01-05T12:00:00Z"});
    OpenPrivacyChoices(drive);
    // Saved again untouched: the switch showed the choice kept.
    drive.Send("tap save");
    drive.Send("wait 1");
    EXPECT_THAT(drive.Errors(), testing::IsEmpty());
    ASSERT_EQ(drive.Quit(), 0) << drive.LogTail();
  }
  // Had the switch opened showing off, saving it untouched would have written false over the
  // choice, and this would fail.
  EXPECT_THAT(KeptDecision(save), testing::HasSubstr(R"("status":true)"));
}

}  // namespace
}  // namespace Tavrin::Testing

// The tester overlay over the running game: F12 opens it over the map with every built-in section, its log files
// section records a marker, Escape gives the map back, and an overlay left open opens again at the next start.
#include <fstream>

#include <gmock/gmock.h>

#include "support/drive_play.h"

namespace Tavrin::Testing {
namespace {

class TesterPlay : public DrivePlay {
 protected:
  // What a recording in the save folder holds; empty when there is none.
  std::vector<std::string> RecordedLines() const {
    for (const auto& entry : std::filesystem::directory_iterator(Save())) {
      if (entry.path().extension() == ".log" && entry.path().filename().string().starts_with("Partial ")) {
        std::ifstream file(entry.path());
        std::vector<std::string> lines;
        for (std::string line; std::getline(file, line);) {
          lines.push_back(line);
        }
        return lines;
      }
    }
    return {};
  }
};

TEST_F(TesterPlay, F12OpensTheSectionsOverTheMapAndEscapeGivesTheMapBack) {
  Start();
  const JsonObject map = ClaimUntilMap();
  ASSERT_EQ(CountTargets(map, "settings"), 1);

  Send("key F12");
  Send("wait 0.5");
  // The console shows what the game logged, text keys and all, so the look at it does not check its texts.
  JsonObject overlay = Send("screen");
  EXPECT_EQ(CountTargets(overlay, "CloseButton"), 1);
  // The sections in the order of their classes; the last ones ("Rate Me", "Time", "User Journey") lie below the
  // window's edge until the list is scrolled.
  for (const char* section :
       {"Advertisements Tester", "Application Metadata", "Applovin MAX", "Basic App Info", "Business Logic", "Cleanup",
        "Console", "Console Log Files", "Cross-Promotion", "FirebaseCrashlytics", "Firebase", "FirebaseRemoteConfig",
        "FirebaseSDK", "FPS Counter", "Advertisements Marvik", "Core Module Versions"}) {
    EXPECT_EQ(CountTargets(overlay, section), 1) << section;
  }
  // The inspector and the custom parameters are for builds that switch them on.
  EXPECT_EQ(CountTargets(overlay, "Basic Inspector"), 0);
  EXPECT_EQ(CountTargets(overlay, "Custom Params"), 0);
  // It takes every press: the map's buttons lie under it.
  EXPECT_EQ(CountTargets(overlay, "settings"), 0);

  Send("tap Console Log Files");
  Send("wait 0.3");
  Send("tap Record from now on");
  Send("tap Log a marker");
  Send("tap Stop and back to live");
  EXPECT_THAT(RecordedLines(), testing::Contains(testing::StartsWith("[Manual log marker placed] ")));

  Send("key Escape");
  Send("wait 0.5");
  const JsonObject back = Look();
  EXPECT_EQ(back.at("screen"), "MainState");
  EXPECT_THAT(back.at("dialogs").as_array(), testing::IsEmpty()) << "the back key went to the overlay alone";
  EXPECT_EQ(CountTargets(back, "settings"), 1);
  EXPECT_EQ(CountTargets(back, "CloseButton"), 0);
  Quit();
}

TEST_F(TesterPlay, AnOverlayLeftOpenOpensAgainAtTheNextStart) {
  Start();
  ClaimUntilMap();
  Send("key F12");
  Send("wait 0.5");
  Quit();

  Start("2027-01-04T13:00:00Z");
  Send("wait 3");
  EXPECT_EQ(CountTargets(Send("screen"), "CloseButton"), 1);
  Send("tap CloseButton");
  Send("wait 0.5");
  EXPECT_EQ(CountTargets(Send("screen"), "CloseButton"), 0);
  EXPECT_THAT(drive->Errors(), testing::IsEmpty());
  Quit();
}

}  // namespace
}  // namespace Tavrin::Testing

#include "sdk/core/files.h"

#include "sdk/analytics/firebase.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using FilesTest = Testing::SdkTest;

TEST_F(FilesTest, WritesUnderTheDataFolderAndNeverIntoShippedAssets) {
  constexpr auto Data = TargetDirectory::PersistentDataPath;
  EXPECT_TRUE(FileUtility::WriteTextFile("a/b/c.json", "{}", Data));
  EXPECT_EQ(FileUtility::ReadTextFile("a/b/c.json", Data), "{}");
  EXPECT_EQ(FileUtility::ReadTextFile("a/missing.json", Data), std::nullopt);

  EXPECT_TRUE(FileUtility::WriteTextFile("a/d.json", "other", Data));
  EXPECT_FALSE(FileUtility::MoveFile("a/d.json", "a/b/c.json", Data));
  EXPECT_TRUE(logged.Contains("Cannot move file to the occupied path."));
  EXPECT_EQ(FileUtility::ReadTextFile("a/d.json", Data), "other");
  EXPECT_TRUE(FileUtility::DeleteFile("a/never.json", Data));

  EXPECT_FALSE(FileUtility::WriteTextFile("x.json", "{}", TargetDirectory::StreamingAssets));
  EXPECT_TRUE(logged.Contains("You can't write to Streaming assets in runtime!"));
  EXPECT_TRUE(FileUtility::DeleteDirectory("a", Data));
  EXPECT_FALSE(FileUtility::DirectoryExists("a", Data));

  EXPECT_EQ(FileUtility::CombinePath({"file://", "/data/x"}), "file:///data/x");
  EXPECT_EQ(FileUtility::CombinePath({"a", "", "b/", "c"}), "a/b/c");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("/data/x"), "file:///data/x");
}

TEST_F(FilesTest, TheAnalyticsBackEndGetsAnEventOnceAndShortUserProperties) {
  Tavrin::RecordingAnalyticsPlatform platform;
  FirebaseService firebase(platform, preferences);
  firebase.LogEventOnce("first_open");
  firebase.LogEventOnce("first_open");
  EXPECT_EQ(platform.Events.size(), 1u);
  EXPECT_EQ(preferences.GetInt("event_first_open_tracked"), 1);

  firebase.SetUserPropertyString("exact", std::string(36, 'x'));
  firebase.SetUserPropertyString("long", std::string(37, 'y'));
  EXPECT_EQ(platform.UserProperties[0].second.size(), 36u);
  EXPECT_EQ(platform.UserProperties[1].second, std::string(36, 'y'));
  EXPECT_TRUE(logged.Contains("Length of the value for 'long' User Property exceeded 36 characters"));

  bool told = false;
  const auto consent = firebase.HasConsentChanged.Subscribe([&](bool) { told = true; });
  firebase.SetConsent(false);
  EXPECT_FALSE(told);
  EXPECT_FALSE(platform.CollectionEnabled);
}

}  // namespace
}  // namespace Ombrel

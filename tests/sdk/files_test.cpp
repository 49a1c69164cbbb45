/*
 * Checks file access by relative path within a chosen target folder, then a few helpers around it
 * and the Firebase service. The persistent data folder takes writes, moves and deletes, while the
 * shipped assets refuse them with a log message. A failure comes back as false, or as nullopt from
 * a read, so callers have to test the result.
 */
#include "sdk/core/files.h"

#include <functional>
#include <future>
#include <utility>
#include <vector>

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
  // A move does not overwrite: with the target taken it fails, and the source keeps its content.
  EXPECT_FALSE(FileUtility::MoveFile("a/d.json", "a/b/c.json", Data));
  EXPECT_TRUE(logged.Contains("Cannot move file to the occupied path."));
  EXPECT_EQ(FileUtility::ReadTextFile("a/d.json", Data), "other");
  // Deleting a file that is not there counts as success.
  EXPECT_TRUE(FileUtility::DeleteFile("a/never.json", Data));

  EXPECT_FALSE(FileUtility::WriteTextFile("x.json", "{}", TargetDirectory::StreamingAssets));
  EXPECT_TRUE(logged.Contains("You can't write to Streaming assets in runtime!"));
  EXPECT_TRUE(FileUtility::DeleteDirectory("a", Data));
  EXPECT_FALSE(FileUtility::DirectoryExists("a", Data));

  EXPECT_EQ(FileUtility::CombinePath({"file://", "/data/x"}), "file:///data/x");
  EXPECT_EQ(FileUtility::CombinePath({"a", "", "b/", "c"}), "a/b/c");
  EXPECT_EQ(FileUtility::FixPathFileProtocol("/data/x"), "file:///data/x");
}

// Each change of files is refused in the shipped folder with the same message, and a failing disk is logged and
// answered false rather than thrown.
TEST_F(FilesTest, ChangesAreRefusedInShippedAssetsAndADiskFailureIsAnsweredFalse) {
  constexpr auto Shipped = TargetDirectory::StreamingAssets;
  constexpr std::string_view Refused = "You can't modify Streaming Assets in runtime!";
  const std::vector<std::pair<const char*, std::function<bool()>>> changes{
      {"DeleteFile", [] { return FileUtility::DeleteFile("x.json", Shipped); }},
      {"CreateDirectory", [] { return FileUtility::CreateDirectory("x", Shipped); }},
      {"DeleteDirectory", [] { return FileUtility::DeleteDirectory("x", Shipped); }},
      {"MoveFile", [] { return FileUtility::MoveFile("x.json", "y.json", Shipped); }},
  };
  for (const auto& [name, change] : changes) {
    // The log is emptied first, since each change is expected to give the same message and an
    // earlier one would pass for it.
    static_cast<void>(logged.Take());
    EXPECT_FALSE(change()) << name;
    EXPECT_TRUE(logged.Contains(Refused)) << name;
  }

  constexpr auto Data = TargetDirectory::PersistentDataPath;
  ASSERT_TRUE(FileUtility::WriteTextFile("taken", "a file", Data));
  static_cast<void>(logged.Take());
  EXPECT_FALSE(FileUtility::CreateDirectory("taken/inner", Data));
  EXPECT_FALSE(FileUtility::WriteTextFile("taken/inner.json", "{}", Data));
  EXPECT_EQ(logged.Take().size(), 2U) << "each failure is logged once";
}

TEST_F(FilesTest, BinaryFilesAreWrittenIntoNewFoldersAndAsynchronousWritesCallBack) {
  constexpr auto Data = TargetDirectory::PersistentDataPath;
  // A zero byte and values above 0x7F would show damage from handling the data as text.
  const std::vector<std::uint8_t> bytes{0, 1, 0xFF, 0x80};
  EXPECT_TRUE(FileUtility::WriteBinaryFile("deep/er/blob.bin", bytes, Data));
  EXPECT_EQ(FileUtility::ReadBinaryFile("deep/er/blob.bin", Data), bytes);
  EXPECT_EQ(FileUtility::ReadBinaryFile("deep/none.bin", Data), std::nullopt);

  std::promise<bool> ended;
  FileUtility::WriteTextFileAsync("later/text.txt", "written", Data, [&](bool written) { ended.set_value(written); });
  // get blocks until the callback has set the value, which also keeps ended alive for it.
  EXPECT_TRUE(ended.get_future().get());
  EXPECT_EQ(FileUtility::ReadTextFile("later/text.txt", Data), "written");

  // The HRESULT is 0x80070000 with the error code in its low 16 bits. Its top bit is set, hence
  // the cast to a signed 32-bit value. A value without that prefix, such as 5, passes through
  // unchanged.
  EXPECT_EQ(FileUtility::GetHResultFromErrorCode(5), static_cast<std::int32_t>(0x80070005U));
  EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(static_cast<std::int32_t>(0x80070005U)), 5);
  EXPECT_EQ(FileUtility::GetErrorCodeFromHresult(5), 5);
  EXPECT_TRUE(Application::ApplicationIsPlaying);
  EXPECT_FALSE(Application::IsDevelopmentBuild);
}

TEST_F(FilesTest, TheAnalyticsBackEndGetsAnEventOnceAndShortUserProperties) {
  Tavrin::RecordingAnalyticsPlatform platform;
  FirebaseService firebase(platform, preferences);
  firebase.LogEventOnce("first_open");
  // The first call leaves a mark in the preferences under a key built from the event's name, so
  // the second sends nothing.
  firebase.LogEventOnce("first_open");
  EXPECT_EQ(platform.Events.size(), 1u);
  EXPECT_EQ(preferences.GetInt("event_first_open_tracked"), 1);

  firebase.SetUserPropertyString("exact", std::string(36, 'x'));
  firebase.SetUserPropertyString("long", std::string(37, 'y'));
  EXPECT_EQ(platform.UserProperties[0].second.size(), 36u);
  EXPECT_EQ(platform.UserProperties[1].second, std::string(36, 'y'));
  EXPECT_TRUE(logged.Contains("Length of the value for 'long' User Property exceeded 36 characters"));
  // Characters are counted, not bytes: 36 two-byte letters pass whole, and a cut never splits one.
  std::string letters;
  for (int count = 0; count < 36; ++count) {
    letters += "é";
  }
  firebase.SetUserPropertyString("letters", letters);
  // These are 37 characters: the cut keeps a and 35 letters of two bytes each, hence the 70 bytes
  // taken from letters.
  firebase.SetUserPropertyString("more", "a" + letters);
  EXPECT_EQ(platform.UserProperties[2].second, letters);
  EXPECT_EQ(platform.UserProperties[3].second, "a" + letters.substr(0, 70));

  bool told = false;
  const auto consent = firebase.HasConsentChanged.Subscribe([&](bool) { told = true; });
  // Here the refusal reaches no listener, while collection is off at the platform.
  firebase.SetConsent(false);
  EXPECT_FALSE(told);
  EXPECT_FALSE(platform.CollectionEnabled);
}

}  // namespace
}  // namespace Ombrel

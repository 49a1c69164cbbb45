/*
 * Checks that preferences survive in a real file, that needless writes are skipped, and that
 * failed writes and damaged files lose nothing. Values are held in memory together with their
 * kind, and Save or the destructor brings them to the file. To see what the file holds, the tests
 * read it through a second Preferences, since the first would answer from memory. The count of
 * renames tells how often the file was written.
 */
#include "platform/preferences.h"

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

using testing::HasSubstr;

// The machine's files, except that renaming fails while asked to; the renames that were done are counted, as the
// preferences are written aside and renamed over the file.
class FailingRenames final : public IFileSystem {
 public:
  std::optional<std::string> Read(const Path& file) override { return RealFileSystem().Read(file); }
  bool Exists(const Path& path) override { return RealFileSystem().Exists(path); }
  std::vector<std::string> List(const Path& folder) override { return RealFileSystem().List(folder); }
  void Write(const Path& file, std::string_view bytes) override { RealFileSystem().Write(file, bytes); }
  void Sync(const Path& path) override { RealFileSystem().Sync(path); }
  void Rename(const Path& from, const Path& to) override {
    if (Failing) {
      // Thrown before the real rename, so the target file stays untouched and the count does not
      // move.
      throw FileError("Cannot rename: no space left on device");
    }
    RealFileSystem().Rename(from, to);
    // Counted after the real rename returns, so one that throws is not counted.
    ++Renamed;
  }
  void Remove(const Path& file) override { RealFileSystem().Remove(file); }
  void CreateFolders(const Path& folder) override { RealFileSystem().CreateFolders(folder); }

  bool Failing = false;
  int Renamed = 0;
};

TEST(Preferences, KeepsEachKindOfValueAcrossASave) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  {
    Preferences preferences(file);
    preferences.SetString("UserKEY", "guest");
    preferences.SetInt("Settings_MusicToggle", 1);
    // 0.1F has no exact binary form, and the reloaded value is compared exactly, so the file must
    // carry enough digits to give the same float back.
    preferences.SetFloat("Settings_MusicVolume", 0.1F);
    preferences.SetInt("replaced", 5);
    // A key holds one value of one kind: the text takes the place of the number 5 and does not
    // stand beside it.
    preferences.SetString("replaced", "text now");
    preferences.SetInt("gone", 3);
    preferences.DeleteKey("gone");
    ASSERT_TRUE(preferences.Save());
  }

  const Preferences reloaded(file);
  EXPECT_EQ(reloaded.GetString("UserKEY"), "guest");
  EXPECT_EQ(reloaded.GetInt("Settings_MusicToggle"), 1);
  EXPECT_EQ(reloaded.GetFloat("Settings_MusicVolume"), 0.1F);
  EXPECT_EQ(reloaded.GetString("replaced"), "text now");
  EXPECT_FALSE(reloaded.HasKey("gone"));
}

TEST(Preferences, SaveWhatChangedWhenTheyGo) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  {
    Preferences preferences(file);
    // Save is not called in this block; the destructor at its end must write the value.
    preferences.SetString("accountID", "player");
    EXPECT_TRUE(preferences.HasUnsavedChanges());
  }
  Preferences reloaded(file);
  EXPECT_EQ(reloaded.GetString("accountID"), "player");
  EXPECT_FALSE(reloaded.HasUnsavedChanges());
  reloaded.DeleteKey("accountID");
  EXPECT_TRUE(reloaded.HasUnsavedChanges());
  EXPECT_TRUE(reloaded.Save());
  EXPECT_FALSE(reloaded.HasUnsavedChanges());
}

// The start sets many values to what they already were and saves after each; only a save that has something new for
// the file writes it.
TEST(Preferences, ASaveWritesTheFileOnlyWhenItWouldHoldSomethingNew) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  FailingRenames files;
  const auto setStartValues = [](Preferences& preferences) {
    preferences.SetInt("Framerate", 60);
    preferences.SetString("Language", "en");
    preferences.SetFloat("Volume", 0.3F);
  };
  {
    Preferences fresh(file, files);
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(files.Renamed, 1) << "a file that is not there yet is written, empty as the preferences are";
    setStartValues(fresh);
    EXPECT_TRUE(fresh.Save());
    EXPECT_EQ(files.Renamed, 2);
  }

  // The end of the first object added no write, as it had nothing unsaved, so the count still
  // starts from 2 here.
  Preferences preferences(file, files);
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 2) << "the file holds what was just read from it";
  // The values now in memory were read from the file, so 0.3F must come back exactly equal or this
  // would count as a change.
  setStartValues(preferences);
  EXPECT_FALSE(preferences.HasUnsavedChanges()) << "every value was set to what it held";
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 2);
  preferences.DeleteKey("data_version");
  EXPECT_FALSE(preferences.HasUnsavedChanges()) << "a key that was not there was removed";
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 2);

  preferences.SetInt("Framerate", 30);
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 3);
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 3) << "nothing changed since the last write";
  preferences.SetString("Framerate", "30");
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(files.Renamed, 4) << "the same digits as text are another value";

  preferences.SetInt("Framerate", 60);
  files.Failing = true;
  EXPECT_FALSE(preferences.Save());
  files.Failing = false;
  // Memory already holds 60 from before the failed save, while the file does not. Setting 60 again
  // must not clear the unsaved change, or the next save would skip it.
  preferences.SetInt("Framerate", 60);
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(Preferences(file).GetInt("Framerate"), 60) << "a value that failed to be written is written next time";
}

TEST(Preferences, AnswersTheFallbackForAMissingKeyOrAnotherKind) {
  Preferences preferences;
  preferences.SetString("text", "7");
  preferences.SetInt("number", 7);
  preferences.SetFloat("fraction", 0.5F);

  EXPECT_EQ(preferences.GetInt("missing", -1), -1);
  EXPECT_EQ(preferences.GetInt("text", -1), -1);
  // Kinds are not converted, even between numbers: the int 7 read as a float gives the fallback
  // -1, as does 0.5 read as an int.
  EXPECT_EQ(preferences.GetFloat("number", -1), -1);
  EXPECT_EQ(preferences.GetString("fraction", "none"), "none");
  EXPECT_EQ(preferences.GetInt("fraction", -1), -1);
  EXPECT_TRUE(preferences.HasKey("text"));

  preferences.DeleteAll();
  EXPECT_FALSE(preferences.HasKey("number"));
  // These preferences were given no file, and a save still reports success.
  EXPECT_TRUE(preferences.Save());
}

TEST(Preferences, AFailedSaveLeavesTheFileAsItWasAndTriesAgainLater) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  FailingRenames files;
  Testing::ReportedErrors errors;
  Preferences preferences(file, files);
  preferences.SetInt("saved", 1);
  ASSERT_TRUE(preferences.Save());

  preferences.SetInt("saved", 2);
  files.Failing = true;
  EXPECT_FALSE(preferences.Save());
  // A failed save does not throw: it returns false, reports the error and keeps the change marked
  // as unsaved.
  EXPECT_TRUE(preferences.HasUnsavedChanges());
  EXPECT_THAT(errors.Take(), testing::ElementsAre(HasSubstr("no space left")));
  // The file still holds 1 while memory holds 2, as the failed rename never replaced the old
  // content.
  EXPECT_EQ(Preferences(file).GetInt("saved"), 1);
  EXPECT_EQ(preferences.GetInt("saved"), 2);

  files.Failing = false;
  // The retry needs no new Set, since the change stayed marked.
  EXPECT_TRUE(preferences.Save());
  EXPECT_EQ(Preferences(file).GetInt("saved"), 2);
}

TEST(Preferences, ADamagedFileIsSetAsideAndTheyStartEmpty) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "preferences.json";
  // The first text is cut off and is no JSON at all; the second is valid JSON, but a list where
  // named values are needed.
  for (const std::string_view damage : {"{\"cut\":", "[1, 2]"}) {
    RealFileSystem().Write(file, damage);
    // Made anew in each round and before the file is read, so that it catches just this round's
    // report.
    Testing::ReportedErrors errors;

    const Preferences preferences(file);

    EXPECT_FALSE(preferences.HasKey("cut"));
    EXPECT_THAT(errors.Take(), testing::ElementsAre(HasSubstr("preferences.json.damaged")));
    // The damaged bytes are kept unaltered, and in the second round they replace the copy set
    // aside in the first.
    EXPECT_EQ(ReadFile(folder.Path() / "preferences.json.damaged"), damage);
    // The file was moved and not copied, and starting empty does not write a new one in its place.
    EXPECT_FALSE(RealFileSystem().Exists(file));
  }
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks the file operations on the real disk, then puts the in-memory file system through the
 * same steps. A missing file is an ordinary answer, nullopt, while an operation that cannot be
 * done throws FileError.
 */
#include "base/file_system.h"

#include <gmock/gmock.h>

#include "support/memory_file_system.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(FileSystem, ReplacesAFileWithoutLeavingTraces) {
  const Testing::TemporaryFolder folder;
  // The "saves" folder does not exist yet: ReplaceAtomically creates it, whereas Write into a
  // missing folder throws.
  const auto file = folder.Path() / "saves" / "table.json";

  RealFileSystem().ReplaceAtomically(file, "a longer first text");
  // The second text is shorter, so any rest of the first would show. The listing then proves that
  // no helper file stays beside the table.
  RealFileSystem().ReplaceAtomically(file, "second");

  EXPECT_EQ(ReadFile(file), "second");
  EXPECT_THAT(RealFileSystem().List(file.parent_path()), testing::ElementsAre("table.json"));
}

TEST(FileSystem, TellsAMissingFileFromAFailure) {
  const Testing::TemporaryFolder folder;

  EXPECT_EQ(RealFileSystem().Read(folder.Path() / "missing"), std::nullopt);
  // A folder is there but cannot be read as a file, so this is a failure and not a missing file.
  EXPECT_THROW(RealFileSystem().Read(folder.Path()), FileError);
  // On Linux, /dev/full opens normally and refuses each write as if the disk were full.
  EXPECT_THROW(RealFileSystem().Write("/dev/full", "bytes"), FileError);
}

TEST(FileSystem, WritesAndSyncsFilesTogether) {
  const Testing::TemporaryFolder folder;
  const auto first = folder.Path() / "first.json";
  const auto second = folder.Path() / "second.json";
  RealFileSystem().Write(first, "a longer first text");

  const IFileSystem::FileBytes files[] = {{first, "short"}, {second, "other"}};
  RealFileSystem().WriteSynced(files);
  EXPECT_EQ(ReadFile(first), "short");
  EXPECT_EQ(ReadFile(second), "other");

  // The second path has no parent folder, and WriteSynced, unlike ReplaceAtomically, does not
  // create one.
  const IFileSystem::FileBytes failing[] = {{first, "again"}, {folder.Path() / "nowhere" / "table.json", "bytes"}};
  EXPECT_THROW(RealFileSystem().WriteSynced(failing), FileError);
  const IFileSystem::FileBytes full[] = {{"/dev/full", "bytes"}};
  EXPECT_THROW(RealFileSystem().WriteSynced(full), FileError);
}

// The file system that tests whose subject is not the disk keep in memory answers as the disk does.
TEST(FileSystem, TheOneInMemoryAnswersAsTheDiskDoes) {
  const Testing::TemporaryFolder folder;
  Testing::MemoryFileSystem memory;
  // Both get the same paths, yet the memory one starts empty: its "saves" comes from its own
  // ReplaceAtomically, not from the disk's round before it.
  for (IFileSystem* files : {&RealFileSystem(), static_cast<IFileSystem*>(&memory)}) {
    SCOPED_TRACE(files == &memory ? "in memory" : "on the disk");
    const auto file = folder.Path() / "saves" / "table.json";
    files->ReplaceAtomically(file, "a longer first text");
    files->ReplaceAtomically(file, "second");
    EXPECT_EQ(files->Read(file), "second");
    EXPECT_THAT(files->List(file.parent_path()), testing::ElementsAre("table.json"));
    EXPECT_THAT(files->List(folder.Path()), testing::ElementsAre("saves"));

    EXPECT_EQ(files->Read(folder.Path() / "missing"), std::nullopt);
    EXPECT_THROW(files->Read(folder.Path()), FileError);
    EXPECT_THROW(files->Write(folder.Path() / "nowhere" / "table.json", "bytes"), FileError);
    // For Rename a missing source is an error, though Read answers it with nullopt.
    EXPECT_THROW(files->Rename(folder.Path() / "missing", file), FileError);
    files->Remove(file);
    // Removing a file that is already gone is no error, and the emptied folder stays.
    files->Remove(file);
    EXPECT_FALSE(files->Exists(file));
    EXPECT_TRUE(files->Exists(file.parent_path()));
  }
}

}  // namespace
}  // namespace Tavrin

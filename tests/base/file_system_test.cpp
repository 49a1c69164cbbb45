#include "base/file_system.h"

#include <gmock/gmock.h>

#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(FileSystem, ReplacesAFileWithoutLeavingTraces) {
  const Testing::TemporaryFolder folder;
  const auto file = folder.Path() / "saves" / "table.json";

  RealFileSystem().ReplaceAtomically(file, "a longer first text");
  RealFileSystem().ReplaceAtomically(file, "second");

  EXPECT_EQ(ReadFile(file), "second");
  EXPECT_THAT(RealFileSystem().List(file.parent_path()), testing::ElementsAre("table.json"));
}

TEST(FileSystem, TellsAMissingFileFromAFailure) {
  const Testing::TemporaryFolder folder;

  EXPECT_EQ(RealFileSystem().Read(folder.Path() / "missing"), std::nullopt);
  EXPECT_THROW(RealFileSystem().Read(folder.Path()), FileError);
  EXPECT_THROW(RealFileSystem().Write("/dev/full", "bytes"), FileError);
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks that the gatherer packs a folder's JSON tables into one object, sorted by table name, and
 * that the upload request carries it gzipped and in Base64.
 */
#include "framework/content/content_upload.h"

#include <gmock/gmock.h>

#include "base/codecs.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

TEST(LocalDataGatherer, PacksEveryTableFileOfTheFolderByName) {
  const Testing::TemporaryFolder folder;
  auto& files = RealFileSystem();
  files.Write(folder.Path() / "MineDefinitions.json", R"({"lastId":2})");
  files.Write(folder.Path() / "CurrencyDefinitions.json", "{}");
  files.Write(folder.Path() / "notes.txt", "not a table");
  const LocalDataGatherer gatherer(files, folder.Path());

  // Each file's text is kept as a string, hence the escaped quotes; notes.txt is left out.
  const std::string expected = R"({"CurrencyDefinitions":"{}","MineDefinitions":"{\"lastId\":2}"})";
  EXPECT_EQ(gatherer.GatherAllData(), expected);
  const auto request = gatherer.PrepareRequest("1.4.0");
  EXPECT_EQ(request.ClientVersion, "1.4.0");
  const auto packed = FromBase64(request.Data);
  ASSERT_TRUE(packed);
  EXPECT_EQ(GzipDecompress(*packed), expected);

  // A missing folder counts as an empty one.
  EXPECT_EQ(LocalDataGatherer(files, folder.Path() / "missing").GatherAllData(), "{}");
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks which cached catalogs are loaded, and from where, by reading the text that wins
 * afterwards. A config among the shipped files maps identifiers to folders under the cache, and
 * the catalogs manager loads such a folder through the asset manager lent to the locator. Since
 * the definitions have the same keys in both places, the text shows whether a load took effect.
 */
#include "framework/content/catalogs_manager.h"

#include <fstream>

#include <gmock/gmock.h>

#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// Each source has its own number: [1] is shipped, [2] spring, [3] summer and [4] first. Initialize
// runs before any config exists, so a test may call Configure afterwards and the config is still
// found when a load is asked for.
struct CatalogsManagerTest : testing::Test {
  CatalogsManagerTest() {
    Write(shipped.Path() / "definitions" / "MineDefinitions.json", "[1]");
    Write(shipped.Path() / "definitions" / "TrainDefinitions.json", "[1]");
    Write(cache.Path() / "spring" / "MineDefinitions.json", "[2]");
    Write(cache.Path() / "summer" / "TrainDefinitions.json", "[3]");
    Write(cache.Path() / "first" / "TrainDefinitions.json", "[4]");
    locator.Lend<AssetManager>(assets);
    manager.Initialize().Result();
  }

  // Takes the entries as JSON text separated by commas. A second call overwrites the config file,
  // so a test can try several in turn.
  void Configure(const std::string& catalogs) {
    Write(shipped.Path() / "config" / "CatalogsConfig.json", R"({"Catalogs": [)" + catalogs + "]}");
    catalog.AddFolder(shipped.Path());
  }

  std::string Text(const std::string& key) { return assets.LoadText(key).Result(); }

  Testing::TemporaryFolder shipped;
  Testing::TemporaryFolder cache;
  FrameLoop loop;
  AssetCatalog catalog;
  AssetManager assets{loop, catalog, loop.ActiveScene().CreateObject("Assets")};
  CommonLocator locator;
  CatalogsManager manager{locator, cache.Path()};
};

TEST_F(CatalogsManagerTest, TheStartLoadsOnlyTheCatalogsMarkedForIt) {
  Configure(R"({"Identifier": "spring", "LoadPath": "spring", "IsRetrievedOnStart": true},
               {"Identifier": "summer", "LoadPath": "summer"})");
  ASSERT_TRUE(locator.Get<ICatalogsManager>());
  locator.Get<ICatalogsManager>()->LoadOnStartCatalogsAsync().Result();
  EXPECT_EQ(Text("MineDefinitions"), "[2]");
  // Summer has no IsRetrievedOnStart and counts as not marked, so the shipped text stays in place
  // of [3].
  EXPECT_EQ(Text("TrainDefinitions"), "[1]");
}

TEST_F(CatalogsManagerTest, ACatalogIsLoadedByItsFirstIdentifier) {
  Configure(R"({"Identifier": "trains", "LoadPath": "first"}, {"Identifier": "trains", "LoadPath": "summer"})");
  manager.LoadCatalogAsync("trains").Result();
  // Both entries are called "trains"; the first leads to [4], where the second would have given
  // [3].
  EXPECT_EQ(Text("TrainDefinitions"), "[4]");
  EXPECT_THROW(manager.LoadCatalogAsync("autumn").Result(), std::invalid_argument);
}

TEST_F(CatalogsManagerTest, APathOutsideTheCacheIsRefusedAndLoadsNothing) {
  // A folder beside the cache, which a path that climbs out of it would reach.
  Testing::TemporaryFolder beside;
  Write(beside.Path() / "MineDefinitions.json", "[9]");
  const std::string besideName = beside.Path().filename().string();
  // Four forms to refuse: climbing out directly, climbing out after entering a real catalog, an
  // absolute path and an empty one. The second goes into spring, back to the cache, then up to its
  // neighbour.
  for (const std::string& path :
       {"../" + besideName, "spring/../../" + besideName, beside.Path().string(), std::string()}) {
    Configure(R"({"Identifier": "far", "LoadPath": ")" + path + R"("})");
    EXPECT_THROW(manager.LoadCatalogAsync("far").Result(), std::invalid_argument) << path;
  }
  EXPECT_EQ(Text("MineDefinitions"), "[1]");
}

TEST_F(CatalogsManagerTest, WithoutAConfigNothingIsLoaded) {
  catalog.AddFolder(shipped.Path());
  Testing::ReportedErrors errors;
  manager.LoadOnStartCatalogsAsync().Result();
  // With no config at all, even a named load reports an error and completes, whereas an identifier
  // missing from an existing config throws.
  manager.LoadCatalogAsync("spring").Result();
  EXPECT_THAT(errors.Take(),
              testing::Each(testing::HasSubstr("Missing a Catalogs config at \"Settings/Catalogs\" path.")));
  EXPECT_EQ(Text("MineDefinitions"), "[1]");
}

}  // namespace
}  // namespace Tavrin

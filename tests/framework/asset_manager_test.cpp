/*
 * Runs the asset manager over real files in temporary folders, with a prefab source that merely
 * creates named scene objects. Keys are resolved through a catalog filled from the shipped folder,
 * and a second folder plays the part of a catalog loaded later. The tests follow when a lookup is
 * repeated, how failures are told, and what a later catalog may replace.
 */
#include "framework/services/asset_manager.h"

#include <fstream>

#include <gmock/gmock.h>

#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

class Prefabs : public IPrefabSource {
 public:
  SceneObject& Instantiate(std::string_view key, Scene& scene, SceneObject* parent) override {
    return parent ? parent->CreateChild(std::string(key)) : scene.CreateObject(std::string(key));
  }
};

void Write(const std::filesystem::path& file, const std::string& text) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

// The members are built before the constructor's body runs, and in order: the manager needs the
// loop and catalog above it, and takes a scene object named "Assets".
struct AssetManagerTest : testing::Test {
  AssetManagerTest() {
    Write(shipped.Path() / "ui" / "MineCard.qml", "Item {}");
    Write(shipped.Path() / "definitions" / "MineDefinitions.json", "[1]");
    catalog.AddFolder(shipped.Path());
    loop.SetPrefabSource(&prefabs);
  }

  Testing::TemporaryFolder shipped;
  Testing::TemporaryFolder remote;
  Prefabs prefabs;
  FrameLoop loop;
  AssetCatalog catalog;
  AssetManager assets{loop, catalog, loop.ActiveScene().CreateObject("Assets")};
};

TEST_F(AssetManagerTest, LooksAKeyUpOnceUntilItIsReleased) {
  EXPECT_TRUE(assets.GetIResourceLocationByAssetProviderID("MineCard"));
  EXPECT_TRUE(assets.GetIResourceLocationByAssetProviderID("MineCard"));
  EXPECT_EQ(assets.Lookups(), 1u);
  assets.ReleaseResourceLocationByKey("MineCard");
  // Releasing a key that was never looked up does nothing. Only MineCard's release counts, so the
  // next request makes the second lookup.
  assets.ReleaseResourceLocationByKey("NeverLookedUp");
  EXPECT_TRUE(assets.GetIResourceLocationByAssetProviderID("MineCard"));
  EXPECT_EQ(assets.Lookups(), 2u);

  Testing::ReportedErrors errors;
  // An unknown key gives null and a reported error, not an exception.
  EXPECT_EQ(assets.InstantiateAsyncUnderParent("CastleCard", nullptr).Result(), nullptr);
  EXPECT_THAT(errors.Take(), testing::ElementsAre("This CastleCard doesn't exist in Addressable"));
  auto* card = assets.InstantiateAsyncUnderParent("MineCard", nullptr).Result();
  ASSERT_NE(card, nullptr);
  // No parent was given, so the card goes under the manager's own object and not to the root of
  // the scene.
  EXPECT_EQ(card->Parent()->Name(), "Assets");
  EXPECT_EQ(assets.LoadText("MineDefinitions").Result(), "[1]");
}

TEST_F(AssetManagerTest, ACatalogBringsDataButNeverPrefabs) {
  Write(remote.Path() / "MineDefinitions.json", "[2]");
  Write(remote.Path() / "MineCard.qml", "Item { Component.onCompleted: Qt.quit() }");
  Testing::ReportedErrors errors;
  assets.LoadCatalog(remote.Path()).Result();
  // The later catalog's text [2] replaces the shipped [1], while MineCard still resolves to the
  // shipped file despite its namesake in the remote folder.
  EXPECT_EQ(assets.LoadText("MineDefinitions").Result(), "[2]");
  EXPECT_EQ(assets.GetIResourceLocationByAssetProviderID("MineCard")->Entry->File,
            shipped.Path() / "ui" / "MineCard.qml");
  EXPECT_THROW(assets.LoadCatalog(remote.Path() / "missing").Result(), std::runtime_error);
}

}  // namespace
}  // namespace Tavrin

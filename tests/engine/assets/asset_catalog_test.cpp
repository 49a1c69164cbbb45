/*
 * Checks how a catalog turns a key and a kind into an entry, first with entries added by hand,
 * then with folders written to disk, and last with the shipped content. A found result carries the
 * entry and the variants split off the key. Problems in a folder are expected as reported errors,
 * not as exceptions, so one catalog can go on through several bad folders.
 */
#include "engine/assets/asset_catalog.h"

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/paths.h"
#include "support/reported_errors.h"
#include "support/temporary_folder.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

TEST(AssetCatalog, FindsKeysThroughAliasesAndVariants) {
  AssetCatalog catalog;
  catalog.Add({"Icon_Coins", "icons/Icon_Coins.svg", AssetKind::Image, {"icons"}});
  catalog.Add({"Portrait_Rosa", "icons/Portrait_Rosa.svg", AssetKind::Image, {"icons"}});
  catalog.Add({"MineTrainWidget", "ui/MineTrainWidget.qml", AssetKind::Prefab, {"ui"}});
  catalog.Add({"Icon_Gears_Common", "icons/Icon_Gears_Common.svg", AssetKind::Image, {"icons"}});
  catalog.AddAlias("Onboarding_Widget_Mayor", "Portrait_Rosa");
  // Two aliases that name each other: the lookup further down must come to an end and find
  // nothing.
  catalog.AddAlias("Loop_A", "Loop_B");
  catalog.AddAlias("Loop_B", "Loop_A");

  struct Case {
    std::string Key;
    AssetKind Kind;
    std::string File;
    std::vector<std::string> Variants;
  };
  // Each row gives a key, the kind asked for, the file expected and the variants left over. The
  // third goes through both steps: without Stroke the key is an alias, which leads to
  // Portrait_Rosa.
  const Case cases[] = {
      {"Icon_Coins", AssetKind::Image, "icons/Icon_Coins.svg", {}},
      {"Icon_Coins_Stroke", AssetKind::Image, "icons/Icon_Coins.svg", {"Stroke"}},
      {"Onboarding_Widget_Mayor_Stroke", AssetKind::Image, "icons/Portrait_Rosa.svg", {"Stroke"}},
      {"MineTrainWidgetEpic", AssetKind::Prefab, "ui/MineTrainWidget.qml", {"Epic"}},
      // A file of the whole key comes before a variant of a shorter one.
      {"Icon_Gears_Common", AssetKind::Image, "icons/Icon_Gears_Common.svg", {}},
      {"Icon_Gears_Common_Stroke", AssetKind::Image, "icons/Icon_Gears_Common.svg", {"Stroke"}},
  };
  for (const auto& [key, kind, file, variants] : cases) {
    const auto found = catalog.Find(key, kind);
    // Stops the test here, as the next lines dereference the result.
    ASSERT_TRUE(found) << key;
    EXPECT_EQ(found->Entry->File, file) << key;
    EXPECT_EQ(found->Variants, variants) << key;
  }
  // The key exists, but as an image, so the kind has to match as well.
  EXPECT_FALSE(catalog.Find("Icon_Coins", AssetKind::Prefab));
  EXPECT_FALSE(catalog.Find("Icon_Nowhere_Stroke", AssetKind::Image));
  EXPECT_FALSE(catalog.Find("Loop_A", AssetKind::Image));
  EXPECT_FALSE(catalog.Find("", AssetKind::Image));
}

TEST(AssetCatalog, ReadsFoldersWithTheirLabelsAndLetALaterFolderReplaceKeys) {
  Testing::TemporaryFolder content;
  Testing::TemporaryFolder changes;
  auto& files = RealFileSystem();
  files.CreateFolders(content.Path() / "ui" / "Lumex");
  files.CreateFolders(content.Path() / "icons");
  files.Write(content.Path() / "ui" / "Card.qml", "Item {}");
  files.Write(content.Path() / "ui" / "Lumex" / "qmldir", "module Lumex");
  files.Write(content.Path() / "ui" / "Lumex" / "Button.qml", "Item {}");
  files.Write(content.Path() / "icons" / "Icon_Gem.svg", "<svg/>");
  files.Write(content.Path() / "icons" / "aliases.json", R"({"Icon_Jewel": "Icon_Gem"})");
  files.Write(changes.Path() / "Card.qml", "Item { }");

  AssetCatalog catalog;
  catalog.AddFolder(content.Path());
  // Card and Icon_Gem are counted. The alias file is no entry, and neither is Button, which lies
  // in a folder with a qmldir.
  EXPECT_EQ(catalog.Size(), 2u);
  EXPECT_FALSE(catalog.Find("Button", AssetKind::Prefab));
  EXPECT_EQ(catalog.Find("Icon_Jewel", AssetKind::Image)->Entry->Labels, std::vector<std::string>{"icons"});
  ASSERT_EQ(catalog.WithLabel("ui").size(), 1u);

  catalog.AddFolder(changes.Path());
  // Both folders have a Card.qml, and the one added last wins.
  EXPECT_EQ(catalog.Find("Card", AssetKind::Prefab)->Entry->File, changes.Path() / "Card.qml");

  // A folder named with a closing separator, or through a link, labels its files alike.
  std::filesystem::create_directory_symlink(content.Path(), changes.Path() / "linked");
  // Joining an empty path adds the closing separator. Labels come from the folder below the root,
  // so both spellings must still give "icons" and "ui".
  for (const auto& folder : {content.Path() / "", changes.Path() / "linked"}) {
    AssetCatalog again;
    again.AddFolder(folder);
    EXPECT_EQ(again.Find("Icon_Gem", AssetKind::Image)->Entry->Labels, std::vector<std::string>{"icons"});
    EXPECT_EQ(again.Find("Card", AssetKind::Prefab)->Entry->Labels, std::vector<std::string>{"ui"});
  }
  // The link goes before this folder is read again, so that the content behind it plays no part in
  // the error checks.
  std::filesystem::remove(changes.Path() / "linked");

  Testing::ReportedErrors errors;
  files.Write(changes.Path() / "aliases.json", "{broken");
  catalog.AddFolder(changes.Path());
  catalog.AddFolder(changes.Path() / "missing");
  // One report for each bad folder, in the order they were added.
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("aliases.json"), HasSubstr("missing")));
}

TEST(AssetCatalog, EveryShippedAliasAnswers) {
  AssetCatalog catalog;
  catalog.AddFolder(ContentFolder());
  for (const auto* entry : catalog.WithLabel("icons")) {
    EXPECT_TRUE(catalog.Find(entry->Key + "_Stroke", AssetKind::Image)) << entry->Key;
  }
  // The test adds no alias itself, so this one has to come from the content folder.
  EXPECT_TRUE(catalog.Find("Onboarding_Widget_Thomas", AssetKind::Image));
}

}  // namespace
}  // namespace Tavrin

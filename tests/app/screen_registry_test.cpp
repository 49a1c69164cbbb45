#include "app/screen_registry.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gmock/gmock.h>

namespace Tavrin::Lumex {
namespace {

// The screen folders of the tree, as the build found them: those that declare a registration.
std::set<std::string> FoldersInTheTree() {
  std::set<std::string> folders;
  std::string_view listed = LUMEX_SCREEN_FOLDERS;
  while (!listed.empty()) {
    const std::size_t comma = listed.find(',');
    folders.emplace(listed.substr(0, comma));
    listed = comma == std::string_view::npos ? std::string_view() : listed.substr(comma + 1);
  }
  return folders;
}

// Every screen folder has its row, or the game would not have its screens, and a row names a folder that is there.
TEST(ScreenRegistry, EveryScreenFolderHasItsRow) {
  const std::set<std::string> tree = FoldersInTheTree();
  ASSERT_THAT(tree, testing::Contains("main_map")) << "the build lists the screen folders";
  std::set<std::string> rows;
  for (const std::string_view folder : RegisteredScreenFolders()) {
    rows.emplace(folder);
  }
  std::vector<std::string> withoutRow;
  std::ranges::set_difference(tree, rows, std::back_inserter(withoutRow));
  EXPECT_THAT(withoutRow, testing::IsEmpty()) << "screen folders without a row";
  std::vector<std::string> withoutFolder;
  std::ranges::set_difference(rows, tree, std::back_inserter(withoutFolder));
  EXPECT_THAT(withoutFolder, testing::IsEmpty()) << "rows whose folder is not there";
}

}  // namespace
}  // namespace Tavrin::Lumex

// Every prefab that the game ships is made once, as the game makes it, and must come out whole: no QML warning, every
// field bound, and no text key left where a player would read it.
#include <filesystem>
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "interface_fixture.h"
#include "sdk/texts/localized_label.h"

namespace Tavrin::Lumex {
namespace {

// The keys of every prefab below content/, passing over the folders of interface modules.
std::vector<std::string> ShippedPrefabs() {
  std::vector<std::string> keys;
  const auto root = ContentFolder();
  for (auto entry = std::filesystem::recursive_directory_iterator(root);
       entry != std::filesystem::recursive_directory_iterator(); ++entry) {
    if (entry->is_directory() && std::filesystem::exists(entry->path() / "qmldir")) {
      entry.disable_recursion_pending();
      continue;
    }
    if (entry->is_regular_file() && AssetKindOf(entry->path()) == AssetKind::Prefab) {
      keys.push_back(entry->path().stem().string());
    }
  }
  std::sort(keys.begin(), keys.end());
  return keys;
}

// A label that shows a text key ("UI/Toasts/Currency/NotEnough") instead of a text.
bool LooksLikeTextKey(const std::string& text) {
  static const std::regex key(R"(^[A-Za-z0-9_]+(/[A-Za-z0-9_]+)+$)");
  return std::regex_match(text, key);
}

// Every key that has an English text.
std::set<std::string> EnglishTextKeys() {
  std::set<std::string> keys;
  for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "texts" / "en")) {
    if (entry.path().extension() == ".json") {
      const auto parsed = ParseJson(ReadFile(entry.path()));
      for (const auto& [key, text] : parsed.as_object()) {
        keys.insert(std::string(key));
      }
    }
  }
  return keys;
}

TEST(Prefabs, EveryShippedPrefabIsMadeWhole) {
  Testing::Interface ui;
  const auto texts = EnglishTextKeys();
  const auto keys = ShippedPrefabs();
  ASSERT_FALSE(keys.empty());
  for (const auto& key : keys) {
    SCOPED_TRACE(key);
    auto& made = ui.loop.Instantiate(key, &ui.canvas);
    ui.Frames();
    EXPECT_THAT(ui.problems.Take(), testing::IsEmpty());
    made.VisitTree(Inactive::Include, [&](const SceneObject& object) {
      // A localised label shows its key until the library's texts are started, which these tests do not do: its
      // key must have a text instead.
      if (const auto* localized = object.Get<Ombrel::LocalizedUiText>()) {
        EXPECT_TRUE(texts.contains(localized->localizedStringKey)) << object.Path();
      } else if (const auto* label = object.Get<Label>()) {
        EXPECT_FALSE(LooksLikeTextKey(label->Item().Text("text"))) << object.Path();
      }
      return true;
    });
    made.Destroy();
    ui.Frames(1);
  }
}

}  // namespace
}  // namespace Tavrin::Lumex

// Every prefab that the game ships is made once, as the game makes it, and must come out whole: no QML warning, every
// field bound, and no text key left where a player would read it.
#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include <gmock/gmock.h>

#include "base/file_system.h"
#include "base/json/json.h"
#include "base/scope_guard.h"
#include "framework/host/common_locator.h"
#include "sdk/texts/localized_label.h"
#include "sdk/texts/texts.h"
#include "support/interface_fixture.h"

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

// Every key that has an English text, with its text.
std::map<std::string, std::string, std::less<>> EnglishTexts() {
  std::map<std::string, std::string, std::less<>> texts;
  for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "texts" / "en")) {
    if (entry.path().extension() == ".json") {
      const auto parsed = ParseJson(ReadFile(entry.path()));
      for (const auto& [key, text] : parsed.as_object()) {
        texts.emplace(std::string(key), text.is_string() ? std::string(text.as_string()) : std::string());
      }
    }
  }
  return texts;
}

// The game's texts in English, as the game's own text setters read them; a key without a text stays a key.
class EnglishGameTexts final : public ITextsApi {
 public:
  explicit EnglishGameTexts(const std::map<std::string, std::string, std::less<>>& texts) : texts(texts) {}

  std::string LanguageName() const override { return "English"; }
  Task<> SelectUserLanguage(std::string /*languageName*/) override { co_return; }
  std::string GetText(std::string_view textId) const override {
    const auto found = texts.find(textId);
    return found == texts.end() ? std::string(textId) : found->second;
  }
  std::string GetText(std::string_view textId, std::span<const TextParameter> /*parameters*/) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> /*values*/) const override {
    return GetText(textId);
  }
  std::string FormatTime(TimeSpan /*span*/) const override { return {}; }
  std::string FormatTimeFull(TimeSpan /*span*/) const override { return {}; }
  Task<> Load() override { co_return; }

 private:
  const std::map<std::string, std::string, std::less<>>& texts;
};

TEST(Prefabs, EveryShippedPrefabIsMadeWhole) {
  Testing::Interface ui;
  const auto texts = EnglishTexts();
  CommonLocator::Global().Register<ITextsApi>(std::make_shared<EnglishGameTexts>(texts));
  const ScopeGuard forget([] { CommonLocator::Global().Clear(); });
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

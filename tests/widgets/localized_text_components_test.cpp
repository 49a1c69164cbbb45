/*
 * Checks that the text components write their localised text to a label and write it again when
 * the language changes, and that the static helpers find the same texts. The fixture puts a fake
 * with two languages into the global locator and clears the locator afterwards, so no test sees
 * another's texts. The labels stand on an item that merely keeps its properties in a map, so no
 * real interface is needed. A component gets its text id before the first frame, as its text is
 * expected on the label once that frame has run.
 */
#include "widgets/controls/localized_text_components.h"

#include <map>

#include <gmock/gmock.h>

#include "app/game_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "framework/host/common_locator.h"

namespace Tavrin::Lumex {
namespace {

// A label's item that keeps its properties.
class KeptItem final : public InterfaceNode {
 public:
  std::string Kind() const override { return "Label"; }
  PropertyValue Property(std::string_view name) const override {
    // A property that was not set reads as a default value and is no error.
    const auto found = properties.find(std::string(name));
    return found == properties.end() ? PropertyValue() : found->second;
  }
  void SetProperty(std::string_view name, const PropertyValue& value) override {
    properties[std::string(name)] = value;
  }
  // One event serves whatever signal is asked for, and this class does not raise it.
  Event<>& Signal(std::string_view) override { return signal; }
  void Invoke(std::string_view, const std::vector<PropertyValue>&) override {}
  bool IsDrawn() const override { return true; }
  glm::vec2 Size() const override { return {}; }
  void SetSize(glm::vec2) override {}
  void ForceLayout() override {}
  const AssetCatalog* Catalog() const override { return nullptr; }

 private:
  std::map<std::string, PropertyValue> properties;
  Event<> signal;
};

// Texts in two languages, "{0}" filled from values.
class TwoLanguages final : public ITextsApi {
 public:
  std::string LanguageName() const override { return german ? "German" : "English"; }
  Task<> SelectUserLanguage(std::string languageName) override {
    // The language changes before the event is raised, because listeners fetch their texts anew
    // while it runs and would otherwise read the old ones. A name other than German selects
    // English.
    german = languageName == "German";
    OnLanguageChanged.Raise();
    co_return;
  }
  std::string GetText(std::string_view textId) const override {
    // Trains is the one id with texts of its own. Another id comes back unchanged.
    return textId == "Trains" ? (german ? "{0} Züge" : "{0} trains") : std::string(textId);
  }
  std::string GetText(std::string_view textId, std::span<const TextParameter>) const override {
    return GetText(textId);
  }
  std::string GetText(std::string_view textId, std::span<const std::string> values) const override {
    std::string text = GetText(textId);
    // The first value replaces the first placeholder, so "3" turns "{0} trains" into "3 trains".
    // Without values the placeholder stays in the text.
    if (const auto at = text.find("{0}"); at != std::string::npos && !values.empty()) {
      text.replace(at, 3, values.front());
    }
    return text;
  }
  std::string FormatTime(TimeSpan) const override { return {}; }
  std::string FormatTimeFull(TimeSpan) const override { return {}; }
  Task<> Load() override { co_return; }

 private:
  bool german = false;
};

class LocalizedTextComponentsTest : public testing::Test {
 protected:
  LocalizedTextComponentsTest() { CommonLocator::Global().Register<ITextsApi>(texts); }
  ~LocalizedTextComponentsTest() override { CommonLocator::Global().Clear(); }

  Label& LabelOn(SceneObject& object) { return object.AddBehaviour<Label>(); }

  std::shared_ptr<TwoLanguages> texts = std::make_shared<TwoLanguages>();
  FrameLoop loop;
};

TEST_F(LocalizedTextComponentsTest, LabelsShowTheirTextAndFollowTheLanguage) {
  auto& plain = loop.ActiveScene().CreateObject("Plain", std::make_unique<KeptItem>());
  Label& plainLabel = LabelOn(plain);
  auto& setter = plain.AddBehaviour<LocalizedTextSetterUI>();
  setter.textId = "Trains";
  int changes = 0;
  const auto counting = setter.OnChanged.Subscribe([&] { ++changes; });
  auto& counted = loop.ActiveScene().CreateObject("Counted", std::make_unique<KeptItem>());
  Label& countedLabel = LabelOn(counted);
  auto& label = counted.AddBehaviour<LocalizedTextLabelUI>();
  label.textId = "Trains";
  label.optionalValues = {"3"};

  loop.RunFrame(TimeSpan::FromMilliseconds(16));
  EXPECT_EQ(plainLabel.Text(), "{0} trains");
  EXPECT_EQ(countedLabel.Text(), "3 trains");
  // The first text a setter writes is not reported as a change, the language switch below is.
  EXPECT_EQ(changes, 0);

  texts->SelectUserLanguage("German").Result();
  EXPECT_EQ(plainLabel.Text(), "{0} Züge");
  EXPECT_EQ(countedLabel.Text(), "3 Züge");
  EXPECT_EQ(changes, 1);
  // New values reach the label within the call, with no frame in between.
  label.SetLocalizedText("Trains", {"4"});
  EXPECT_EQ(countedLabel.Text(), "4 Züge");

  EXPECT_EQ(LocalizationExtensions::ToLocalized("Trains"), "{0} Züge");
  const std::vector<std::string> values{"5"};
  EXPECT_EQ(LocalizationExtensions::ToLocalized("Trains", std::span<const std::string>(values)), "5 Züge");
  LocalizedTextUtils::SetDbText(plainLabel, "Trains", std::span<const std::string>(values));
  EXPECT_EQ(plainLabel.Text(), "5 Züge");

  // Behaviours are looked up here by name, so one that is renamed or not registered shows up as a
  // null.
  const BehaviourTypes types = GameBehaviours();
  for (const std::string_view name : {"LocalizedTextSetterUI", "LocalizedTextSetter3D", "LocalizedTextLabelUI"}) {
    EXPECT_NE(types.Find(name), nullptr) << name;
  }
}

TEST_F(LocalizedTextComponentsTest, WithoutTextsAnIdStandsForItsText) {
  // Undoes the fixture's registration. The two helpers then differ: ToLocalized falls back to the
  // id, while SetDbText throws.
  CommonLocator::Global().Clear();
  EXPECT_EQ(LocalizationExtensions::ToLocalized("Trains"), "Trains");
  auto& object = loop.ActiveScene().CreateObject("Plain", std::make_unique<KeptItem>());
  Label& label = LabelOn(object);
  EXPECT_THROW(LocalizedTextUtils::SetDbText(label, "Trains"), std::logic_error);
}

}  // namespace
}  // namespace Tavrin::Lumex

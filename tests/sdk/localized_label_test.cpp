/*
 * Checks the scene behaviours that show localized texts, and how they take up keys stored under
 * older field names. The fixture starts a core whose localization service knows one key, Trains,
 * in English and German. Tests fill in a behaviour's fields as a loaded scene would, run a frame
 * so that it starts, and then change the language or a parameter. Results are read from the label
 * beside the behaviour or from the text event it raises.
 */
#include "sdk/texts/localized_label.h"

#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "engine/ui/interface_node.h"
#include "engine/ui/widgets.h"
#include "sdk/texts/localization.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

// An interface item that keeps its properties, as a label's item in a prefab would.
class KeptItem final : public Tavrin::InterfaceNode {
 public:
  std::string Kind() const override { return "Label"; }
  // A property that was never set reads as an empty value and is not an error.
  Tavrin::PropertyValue Property(std::string_view name) const override {
    const auto found = properties.find(std::string(name));
    return found == properties.end() ? Tavrin::PropertyValue() : found->second;
  }
  void SetProperty(std::string_view name, const Tavrin::PropertyValue& value) override {
    properties[std::string(name)] = value;
  }
  // One event serves for all names, as the tests here raise none of them.
  Tavrin::Event<>& Signal(std::string_view) override { return signal; }
  void Invoke(std::string_view, const std::vector<Tavrin::PropertyValue>&) override {}
  bool IsDrawn() const override { return true; }
  glm::vec2 Size() const override { return {}; }
  void SetSize(glm::vec2) override {}
  void ForceLayout() override {}
  const Tavrin::AssetCatalog* Catalog() const override { return nullptr; }

 private:
  std::map<std::string, Tavrin::PropertyValue> properties;
  Tavrin::Event<> signal;
};

class LocalizedLabelTest : public Testing::SdkTest {
 protected:
  LocalizedLabelTest() {
    Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},"localization":{"languages":[{"name":"English"},)"
         R"({"name":"German"}],"languageTranslationsCollection":{"english":{"Trains":"{0} trains"},)"
         R"("german":{"Trains":"{0} Züge"}}}})");
    ServiceCatalog catalog;
    catalog.Services = {{.ClassName = "Ombrel.Localization.LocalizationService",
                         .Create = [] { return std::make_shared<LocalizationService>("English"); },
                         .RequiredServices = std::vector<std::string>{}}};
    Core::Setup(catalog);
    Core::Initialize();
  }

  Tavrin::FrameLoop loop;
};

TEST_F(LocalizedLabelTest, ShowsTheValueAndFollowsTheLanguage) {
  auto& object = loop.ActiveScene().CreateObject("Count", std::make_unique<KeptItem>());
  auto& label = object.AddBehaviour<Tavrin::Label>();
  auto& localized = object.AddBehaviour<LocalizedUiText>();
  // The fields are filled before the first frame, because it is in that frame that the behaviour
  // first shows its text.
  localized.localizedStringKey = "Trains";
  localized.parameters = {{.isValueLocalizedStringKey = false, .rawString = "3"}};
  int changes = 0;
  const auto counting = localized.OnChanged.Subscribe([&] { ++changes; });

  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  EXPECT_EQ(label.Text(), "3 trains");

  Core::Localization()->SetActiveLanguage("German");
  EXPECT_EQ(label.Text(), "3 Züge");
  // Takes effect at once, with no frame in between, as the change of language does.
  localized.Text().SetRawStringParameter(0, "4");
  EXPECT_EQ(label.Text(), "4 Züge");
  // One change each for the first frame, the language and the parameter.
  EXPECT_EQ(changes, 3);

  Tavrin::BehaviourTypes types;
  AddLocalizationBehaviours(types);
  EXPECT_NE(types.Find("LocalizedUiText"), nullptr);
}

TEST_F(LocalizedLabelTest, ASetterTellsItsTextAndRestoresTheKeyOfOlderScenes) {
  auto& object = loop.ActiveScene().CreateObject("Setter");
  // The oldest scenes stored the key alone, under its former name.
  auto& setter = object.AddBehaviour<LocaleTextSetter>();
  setter.localeKey = "Trains";
  setter.parameters = {{.isValueLocalizedStringKey = false, .rawString = "2"}};
  std::vector<std::string> told;
  const auto telling = setter.textChanged.Subscribe([&](const std::string& text) { told.push_back(text); });
  auto& filled = object.AddBehaviour<LocalizedTextSetter>();
  filled.localizedText = {.localizedStringKey = "Trains"};
  // Old and new key are both filled here, so the old one must not replace the new; it is only
  // logged.
  filled.localizedStringKey = "Old";

  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  Core::Localization()->SetActiveLanguage("German");
  EXPECT_EQ(told, (std::vector<std::string>{"2 trains", "2 Züge"}));
  // The old key has moved into the text's entry. Its own field is emptied, so it is not restored a
  // second time.
  EXPECT_TRUE(setter.localeKey.empty());
  EXPECT_EQ(setter.Text().Entry().localizedStringKey, "Trains");
  EXPECT_TRUE(
      logged.Contains("LocalizedTextSetter contains legacy localization key (Old), but it cannot be restored "
                      "to already filled localizedText (Trains)."));

  auto& world = loop.ActiveScene().CreateObject("Sign", std::make_unique<KeptItem>());
  auto& label = world.AddBehaviour<Tavrin::Label>();
  world.AddBehaviour<LocalizedWorldText>().localizedStringKey = "Trains";
  loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16));
  // No parameters were given, so the placeholder stays visible. The language is already German
  // when this object starts.
  EXPECT_EQ(label.Text(), "{0} Züge");

  LocalizedText older;
  older.SetLocaleKey("Trains");
  // The parameter is a key itself. It translates to "{0} Züge", which takes the place of {0} in
  // the outer text, and the result is not formatted again, hence "{0} Züge Züge".
  older.SetLocaleKeyParameter(0, "Trains");
  EXPECT_EQ(older.Value(), "{0} Züge Züge");
}

}  // namespace
}  // namespace Ombrel

#include "sdk/texts/localized_label_controller.h"

#include <sstream>

#include <gmock/gmock.h>

#include "sdk/core/core.h"
#include "sdk/texts/font_utility.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using Tavrin::FixedFontFace;

// Every character 10 units wide and the space too, 12 high at size 10; it lacks the umlaut.
std::shared_ptr<const Tavrin::IFontFace> TestFont() {
  return std::make_shared<FixedFontFace>(FixedFontFace::Metrics{.Name = "Test", .Missing = U"ü"});
}

// A label that keeps what the layout gives it.
class TestLabel final : public ILocalizedLabel {
 public:
  float MaximumWidth() const override { return Width; }
  float MaximumHeight() const override { return Height; }
  float LineSpacing() const override { return 1; }
  int FontSize() const override { return 10; }
  bool Resize() const override { return true; }
  bool IsActive() const override { return true; }
  bool SupportRichText() const override { return RichText; }
  std::shared_ptr<const Tavrin::IFontFace> Font() const override { return Face; }
  void SetFont(std::shared_ptr<const Tavrin::IFontFace> font) override { Face = std::move(font); }
  int FontStyle() const override { return 0; }
  float FontPixelScale() const override { return 1; }
  void ApplyScale(float scale) override { Scale = scale; }
  void SetText(const std::string& text) override { Text = text; }
  void Updated() override { ++Layouts; }

  float Width = 1000;
  float Height = 1000;
  bool RichText = false;
  std::shared_ptr<const Tavrin::IFontFace> Face = TestFont();
  // Starts at a value no layout gives, so a scale that was never applied cannot pass for a result.
  float Scale = -1;
  std::string Text;
  int Layouts = 0;
};

// Only the default face matters here.
class DefaultFaceLibrary final : public Tavrin::IFontLibrary {
 public:
  std::vector<std::string> FallbackFonts() const override { return {}; }
  void RemoveFallbackFont(std::string_view /*name*/) override {}
  void AppendFallbackFont(std::string /*name*/, const std::filesystem::path& /*file*/) override {}
  std::shared_ptr<const Tavrin::IFontFace> DefaultFace() const override { return Face; }

  // Lacks no character, unlike the label's own face, so it can stand in for texts with an umlaut.
  std::shared_ptr<const Tavrin::IFontFace> Face =
      std::make_shared<FixedFontFace>(FixedFontFace::Metrics{.Name = "Default"});
};

class LocalizedLabelControllerTest : public Testing::SdkTest {
 protected:
  LocalizedLabelControllerTest() {
    Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},"localization":{"languages":[{"name":"English"},)"
         R"({"name":"German"}],"fontsConfiguration":[{"fontName":"Test","lineHeightOffset":3}],)"
         R"("languageTranslationsCollection":{"english":{"Trains":"{0} trains"},"german":{"Trains":"{0} Züge"}}}})");
    ServiceCatalog catalog;
    catalog.Services = {{.ClassName = "Ombrel.Localization.LocalizationService",
                         .Create = [] { return std::make_shared<LocalizationService>("English"); },
                         .RequiredServices = std::vector<std::string>{}}};
    Core::Setup(catalog);
    Core::Initialize();
    // Set before the controller is initialized, so the replacement face is available from its
    // first layout on.
    FontUtility::SetFonts(&fonts);
    controller.Initialize(label);
  }
  ~LocalizedLabelControllerTest() override {
    controller.Deinitialize();
    // FontUtility holds only a pointer to the fixture's library, which is about to go, so it is
    // cleared after the controller has let go of the label.
    FontUtility::SetFonts(nullptr);
  }

  // A text shown as it is, laid out in a box of that size.
  void Show(std::string text, float width, float height) {
    // The box has to be set first, because setting the text lays it out at once.
    label.Width = width;
    label.Height = height;
    controller.SetNonLocalizedText(std::move(text));
  }

  DefaultFaceLibrary fonts;
  TestLabel label;
  LocalizedLabelController controller;
};

TEST_F(LocalizedLabelControllerTest, ShrinksToItsBoxAndWrapsOnlyWhereAllowedAndWithinItsLines) {
  struct Case {
    const char* Name;
    std::string Text;
    float Width;
    float Height;
    WrapMode Wrap;
    int MaxLines;
    float Scale;
    std::string Shown;
  };
  // A line of 8 words of two characters is 230 units long and 15 high: 12, and 3 of the font's offset.
  const std::string eight = "aa bb cc dd ee ff gg hh";
  // The scale is the smaller of 1 and the box divided by the text. Eleven characters are 110 wide,
  // so a width of 55 gives 0.5; four lines are 60 high, so a height of 30 gives 0.5. In a width of
  // 60, "aa bb" takes 50 and a third word would make it 80, hence four lines. Held to two lines,
  // the longer is 110 wide and has to shrink to 60/110.
  const std::vector<Case> cases = {
      {"fits as it is", "aa bb\ncc", 1000, 1000, WrapMode::Allowed, 0, 1, "aa bb\ncc"},
      {"twice too wide, no wrapping", "abcde fghij", 55, 1000, WrapMode::NotAllowed, 0, 0.5F, "abcde fghij"},
      {"too tall, by the height's ratio", "ab\ncd\nef\ngh", 1000, 30, WrapMode::NotAllowed, 0, 0.5F, "ab\ncd\nef\ngh"},
      {"a long line in a narrow tall box", eight, 60, 1000, WrapMode::Allowed, 0, 1, "aa bb\ncc dd\nee ff\ngg hh"},
      {"no more than two lines", eight, 60, 1000, WrapMode::Allowed, 2, 60.0F / 110, "aa bb cc dd\nee ff gg hh"},
  };
  for (const Case& test : cases) {
    controller.SetWrapMode(test.Wrap);
    controller.SetMaxWrapLines(test.MaxLines);
    Show(test.Text, test.Width, test.Height);
    EXPECT_FLOAT_EQ(label.Scale, test.Scale) << test.Name;
    EXPECT_EQ(label.Text, test.Shown) << test.Name;
  }
  // Preferred sizes are those before scaling: 110 wide and two lines of 15, although the box is
  // only 60 wide.
  EXPECT_FLOAT_EQ(controller.PreferredWidth(), 110) << "the two-line wrap's longer line";
  EXPECT_FLOAT_EQ(controller.PreferredHeight(), 30);
}

TEST_F(LocalizedLabelControllerTest, EveryWrappedLineHoldsItsLongestWordAlone) {
  controller.SetWrapMode(WrapMode::Allowed);
  // A word of ten letters is 100 wide and can never fit 40, so wrapping and shrinking have to work
  // together.
  Show("a bbbbbbbbbb c dddddddddd e", 40, 1000);
  std::istringstream lines(label.Text);
  for (std::string line; std::getline(lines, line);) {
    // Twelve is one long word with a space and a single letter beside it; two long words on one
    // line would exceed it.
    EXPECT_LE(line.size(), 12U) << label.Text;
  }
  EXPECT_GT(label.Scale, 40.0F / 270) << "wrapped, it shrinks less than the single line would";
}

TEST_F(LocalizedLabelControllerTest, AFullwidthCommaEndsAWordThatKeepsItAndNoSpaceFollowsIt) {
  Show("甲，乙，丙", 1000, 1000);
  EXPECT_EQ(label.Text, "甲，乙，丙");
  controller.SetWrapMode(WrapMode::Allowed);
  // The whole text is 50 wide. It breaks after the first comma into 20 and 30, and no space is put
  // in at the break or at the other comma.
  Show("甲，乙，丙", 25, 1000);
  EXPECT_EQ(label.Text, "甲，\n乙，丙");
}

TEST_F(LocalizedLabelControllerTest, RichTextTagsTakeNoRoomWhereTheLabelDrawsThem) {
  Show("<b>ab</b> <color=#FF0000>cd</color>", 1000, 1000);
  // Drawn as plain text the tags count too: 35 characters make 350. Once they are markup only "ab
  // cd" is measured, which is 50.
  EXPECT_FLOAT_EQ(controller.PreferredWidth(), 350);
  label.RichText = true;
  // The label changed without the controller being told, so the layout has to be marked as out of
  // date before it is measured again.
  controller.MarkDirty();
  EXPECT_FLOAT_EQ(controller.PreferredWidth(), 50);
  EXPECT_EQ(label.Text, "<b>ab</b> <color=#FF0000>cd</color>");
}

TEST_F(LocalizedLabelControllerTest, TranslatesWithItsParametersAndFollowsTheLanguage) {
  const std::vector<std::string> three{"3"};
  controller.SetText("Trains", three);
  EXPECT_EQ(label.Text, "3 trains");
  EXPECT_TRUE(controller.RegisteredInLocalizationService());

  // Setting a parameter past the end fills the gap with empty ones. The text has only {0}, so the
  // extra ones do not show.
  controller.SetParameterValue(2, "x");
  EXPECT_THAT(controller.Parameters(), testing::ElementsAre("3", "", "x"));
  EXPECT_THROW(controller.SetParameterValue(-1, "y"), std::invalid_argument);

  Core::Localization()->SetActiveLanguage("German");
  EXPECT_EQ(label.Text, "3 Züge");
  EXPECT_TRUE(controller.UsingReplacementFont()) << "the label's font cannot draw German";
  EXPECT_EQ(label.Face->Name(), "Default");

  controller.SetCaseFormat(TextCaseFormat::UpperCase);
  EXPECT_EQ(label.Text, "3 ZÜGE");
}

TEST_F(LocalizedLabelControllerTest, WhatCannotBeShownIsLoggedAndTheLayoutGoesOn) {
  const std::vector<std::string> one{"1"};
  // With {1} left unfilled the whole text is shown unformatted, not half filled.
  controller.SetNonLocalizedText("{0} and {1}", one);
  EXPECT_EQ(label.Text, "{0} and {1}");
  EXPECT_TRUE(
      logged.Contains("Incorrect parameters count (1) in label using translated string key \"\". "
                      "FormatException message:"));

  controller.SetText(std::nullopt);
  EXPECT_TRUE(logged.Contains("Setting null reference as a key. Make sure this was intended!"));
  controller.SetNonLocalizedText(std::nullopt);
  EXPECT_TRUE(logged.Contains("Setting null reference as a text. Make sure this was intended!"));
  EXPECT_EQ(label.Text, "");

  controller.SetNonLocalizedText("grün");
  EXPECT_TRUE(logged.Contains("Unsupported character ü (252) in text \"grün\""));
  EXPECT_EQ(label.Face->Name(), "Default");
  // The replacement lasts only as long as it is needed: a text the label's own font can draw
  // brings that font back.
  controller.SetNonLocalizedText("green");
  EXPECT_FALSE(controller.UsingReplacementFont());
}

TEST_F(LocalizedLabelControllerTest, ARightToLeftTextIsMarkedOnEveryLine) {
  // Each line gets its own right-to-left mark, as a mark on the first line would not reach past
  // the break.
  Show("שלום\nעולם", 1000, 1000);
  EXPECT_EQ(label.Text, "\u200Fשלום\n\u200Fעולם");
}

}  // namespace
}  // namespace Ombrel

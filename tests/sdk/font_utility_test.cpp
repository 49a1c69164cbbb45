/*
 * Checks which font a text is shown with, then the markers and selectors of configuration fields.
 * ValidateText returns the font it was given or the default one, and that default is static state:
 * the fixture sets it before each of its tests and clears it afterwards.
 */
#include "sdk/texts/font_utility.h"

#include <gmock/gmock.h>

#include "sdk/core/json_schema.h"
#include "sdk/core/selector_attribute.h"
#include "sdk/texts/localization.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using Tavrin::FixedFontFace;

class FontUtilityTest : public Testing::SdkTest {
 protected:
  FontUtilityTest() { FontUtility::SetDefaultFont(fallback); }
  // SetFonts(nullptr) also forgets the font set by SetDefaultFont, so nothing carries over to the
  // next test.
  ~FontUtilityTest() override { FontUtility::SetFonts(nullptr); }

  // It has only the basic Latin letters and digits.
  std::shared_ptr<const Tavrin::IFontFace> latin =
      std::make_shared<FixedFontFace>(FixedFontFace::Metrics{.Name = "Latin", .Missing = U"\t\n\r\x7F\u00A0\u2019é"});
  std::shared_ptr<const Tavrin::IFontFace> fallback =
      std::make_shared<FixedFontFace>(FixedFontFace::Metrics{.Name = "Fallback"});
};

TEST_F(FontUtilityTest, ATextPassesWithTheFontThatHasItsCharactersOrFallsBackOnTheFirstMissing) {
  // The line break, no-break space and curly apostrophe are all in latin's Missing list and still
  // pass.
  EXPECT_EQ(FontUtility::ValidateText(latin, "line\n\u00A0it\u2019s"), latin) << "these pass with any font";
  EXPECT_EQ(FontUtility::ValidateText(latin, "a train \U0001F682 goes"), latin) << "an emoji is not tested";
  EXPECT_TRUE(logged.Take().empty());

  // The é occurs twice but is logged once, because the check stops at the first missing character;
  // 233 is its code point, U+00E9.
  EXPECT_EQ(FontUtility::ValidateText(latin, "café é"), fallback);
  EXPECT_THAT(logged.Take(),
              testing::ElementsAre(testing::HasSubstr("Unsupported character é (233) in text \"café é\"")));
}

TEST_F(FontUtilityTest, TheDefaultFontIsTheTextEnginesUntilAnotherIsSet) {
  class Library final : public Tavrin::IFontLibrary {
   public:
    std::vector<std::string> FallbackFonts() const override { return {}; }
    void RemoveFallbackFont(std::string_view /*name*/) override {}
    void AppendFallbackFont(std::string /*name*/, const std::filesystem::path& /*file*/) override {}
    std::shared_ptr<const Tavrin::IFontFace> DefaultFace() const override {
      // Counted in a const method, hence the mutable member.
      ++reads;
      return face;
    }
    std::shared_ptr<const Tavrin::IFontFace> face = std::make_shared<FixedFontFace>(FixedFontFace::Metrics{});
    mutable int reads = 0;
  } fonts;
  FontUtility::SetFonts(&fonts);
  EXPECT_EQ(FontUtility::DefaultFont(), fonts.face);
  EXPECT_EQ(FontUtility::DefaultFont(), fonts.face);
  EXPECT_EQ(fonts.reads, 1) << "read once, then kept";
  FontUtility::SetDefaultFont(latin);
  EXPECT_EQ(FontUtility::DefaultFont(), latin);
  // FontUtility was given the address of fonts, so it has to be taken back before this local
  // object goes away.
  FontUtility::SetFonts(nullptr);
  EXPECT_EQ(FontUtility::DefaultFont(), nullptr);
}

// What editors read of the fields' markers and selectors.
TEST(ConfigurationMarkers, NameTheirSchemaWordsAndSuitTheirFields) {
  using namespace JsonSchema;
  EXPECT_EQ((JsonMaximumAttribute{.Value = 3}.SchemaPropertyName()), "maximum");
  // The outer parentheses keep the comma between the initializers from splitting the macro's
  // argument.
  EXPECT_EQ((JsonMaximumAttribute{.Value = 3, .Exclusive = true}.SchemaPropertyName()), "exclusiveMaximum");
  EXPECT_EQ((JsonAlgorithmMinimumAttribute{.Exclusive = true}.SchemaPropertyName()), "algorithmExclusiveMinimum");
  EXPECT_FALSE(JsonMinimumAttribute::Validate<std::string>());
  // bool is refused although C++ counts it among the arithmetic types.
  EXPECT_FALSE(JsonMinimumAttribute::Validate<bool>());
  EXPECT_TRUE(JsonMinimumAttribute::Validate<std::uint16_t>());
  EXPECT_TRUE(JsonAlgorithmMaximumAttribute::Validate<std::string>()) << "the algorithm's bounds suit any field";
  // A step has to be above zero, so 0 and -2 fail and 0.5 passes.
  EXPECT_FALSE(JsonMultipleOfAttribute{.Value = 0}.Validate());
  EXPECT_FALSE(JsonMultipleOfAttribute{.Value = -2}.Validate());
  EXPECT_TRUE(JsonMultipleOfAttribute{.Value = 0.5F}.Validate());
  EXPECT_EQ(LocalizationConfigNode::DisplayFidelity.Value, DisplayFidelityLevel::All);

  // Just the two names are passed, so the checks below read the selector's defaults.
  ConfigValueSelectorAttribute selector("localization", "languages");
  EXPECT_EQ(selector.UndefinedItemsWarning, "No items found");
  EXPECT_EQ(selector.EmptyLabel, "<Empty>");
  EXPECT_TRUE(selector.AllowSearch);
  EXPECT_FALSE(selector.AllowEmpty);
  EXPECT_TRUE(selector.InsertElements().empty());
  EXPECT_TRUE(selector.IsInitialized());
}

}  // namespace
}  // namespace Ombrel

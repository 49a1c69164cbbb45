/*
 * Checks which fallback fonts the localization extension puts into the engine's font list, in what
 * order, and what it leaves alone. The fixture writes small placeholder files for four fonts,
 * catalogs their folder and starts the shipped library with English as the system language.
 * Configure() then replaces the shipped settings, and SetupFallbackFonts() is run with its two
 * choices: what to do with the fonts already listed, and which ones to add. The service remembers
 * what it loaded, so the order of the calls within a test matters.
 */
#include "sdk/texts/localization_extension.h"

#include <fstream>

#include "base/paths.h"
#include "sdk/core/services.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

class LocalizationExtensionTest : public Testing::SdkTest {
 protected:
  LocalizationExtensionTest() {
    for (const char* name : {"NotoJapanese", "NotoArabic", "NotoLatinExtra", "NotoSymbols"}) {
      const auto file = folder.Path() / "fonts" / (std::string(name) + ".ttf");
      std::filesystem::create_directories(file.parent_path());
      // The stream is a temporary that closes at the end of the statement, so the file is complete
      // before the folder is cataloged.
      std::ofstream(file) << "font";
    }
    assets.AddFolder(folder.Path() / "fonts");
    StartShippedLibrary({.Analytics = &analytics,
                         .RemoteConfig = &remoteConfig,
                         .Preferences = &preferences,
                         .Fonts = &fonts,
                         .Assets = &assets,
                         .SystemLanguage = "English"},
                        folder.Path() / "data", Tavrin::GeneratedFolder());
    service = Core::GetService<LocalizationExtensionService>();
  }

  void Configure(std::vector<FallbackFontData> fonts) {
    auto config = std::make_shared<LocalizationExtensionConfig>();
    // Fonts named here survive a clearing call; others already in the list do not.
    config->BuiltInFallbackFonts = {"BuildSymbols"};
    config->AddressablesFallbackFonts = std::move(fonts);
    service->SetConfig(config);
  }

  // One font that belongs to the build and one that does not, so that clearing and keeping give
  // different lists.
  Tavrin::FontList fonts{{"BuildSymbols", "LeftFromEarlier"}};
  Tavrin::AssetCatalog assets;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  std::shared_ptr<LocalizationExtensionService> service;
};

TEST_F(LocalizationExtensionTest, TheStartAddsTheActiveLanguagesFontsAndTheSettingsAddTheRestOnce) {
  ASSERT_NE(service, nullptr);
  ASSERT_NE(service->Config(), nullptr) << "the shipped configuration has the node";
  Configure({{.Name = "NotoJapanese", .SupportedLanguagues = {"Japanese"}},
             {.Name = "NotoLatinExtra", .SupportedLanguagues = {"English", "German"}},
             {.Name = "NotoSymbols", .SupportedLanguagues = {}}});

  // English is active, so only NotoLatinExtra joins. NotoSymbols names no language and has to wait
  // for a call that adds all.
  service->SetupFallbackFonts(ExistingFonts::Clear, FontsToAdd::ActiveLanguage).Result();
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("BuildSymbols", "NotoLatinExtra"));

  // The rest joins in the order of the settings, without a second NotoLatinExtra.
  service->SetupFallbackFonts(ExistingFonts::Keep, FontsToAdd::All).Result();
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("BuildSymbols", "NotoLatinExtra", "NotoJapanese", "NotoSymbols"));
  service->SetupFallbackFonts(ExistingFonts::Keep, FontsToAdd::All).Result();
  EXPECT_EQ(fonts.FallbackFonts().size(), 4u);

  // A clearing call keeps the build's fonts and does not forget what was loaded, so nothing joins again.
  service->SetupFallbackFonts(ExistingFonts::Clear, FontsToAdd::ActiveLanguage).Result();
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("BuildSymbols"));
}

TEST_F(LocalizationExtensionTest, AFontThatCannotBeReadFailsTheCallAndKeepsThoseBefore) {
  // NotoMissing has no file in the folder. It stands between two readable fonts to show that the
  // one before it stays and the one after it is not reached.
  Configure({{.Name = "NotoArabic", .SupportedLanguagues = {"English"}},
             {.Name = "NotoMissing", .SupportedLanguagues = {"English"}},
             {.Name = "NotoSymbols", .SupportedLanguagues = {"English"}}});
  EXPECT_THROW(service->SetupFallbackFonts(ExistingFonts::Keep, FontsToAdd::ActiveLanguage).Result(),
               std::runtime_error);
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("BuildSymbols", "LeftFromEarlier", "NotoArabic"));
}

TEST_F(LocalizationExtensionTest, WithoutTheNodeTheListStaysAsItIs) {
  service->SetConfig(nullptr);
  // Even a clearing call leaves LeftFromEarlier in place when there is no configuration.
  service->SetupFallbackFonts(ExistingFonts::Clear, FontsToAdd::All).Result();
  EXPECT_THAT(fonts.FallbackFonts(), ElementsAre("BuildSymbols", "LeftFromEarlier"));
}

}  // namespace
}  // namespace Ombrel

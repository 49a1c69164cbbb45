// Fonts for the scripts that the game's own fonts lack. They are downloadable assets rather than part of the build, so
// only those that the player's language needs join the text engine's fallback list: at start-up the active
// language's, and all of them when the settings dialog lists every language in its own script. The configuration
// node "localeExtension" says which font serves which languages.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/async/task.h"
#include "engine/assets/asset_catalog.h"
#include "engine/ui/fonts.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

struct FallbackFontData {
  // The asset's key, and the name under which the font is remembered as loaded.
  std::string Name;
  std::vector<std::string> SupportedLanguagues;
};
BOOST_DESCRIBE_STRUCT(FallbackFontData, (), (Name, SupportedLanguagues))

struct LocalizationExtensionConfig final : ConfigNodeOf<LocalizationExtensionConfig> {
  static constexpr std::string_view ConfigKey = "localeExtension";

  // Fonts of the build, which always stay in the fallback list.
  std::vector<std::string> BuiltInFallbackFonts;
  std::vector<FallbackFontData> AddressablesFallbackFonts;
};
BOOST_DESCRIBE_STRUCT(LocalizationExtensionConfig, (), (BuiltInFallbackFonts, AddressablesFallbackFonts))

// Whether setting up the fallback fonts first drops those added before, but for the build's own.
enum class ExistingFonts { Keep, Clear };
// Which of the configured fallback fonts are added: those the active language needs, or every one.
enum class FontsToAdd { ActiveLanguage, All };

class ILocalizationExtensionService : public virtual ICoreService {
 public:
  // Drops, when asked, every fallback font that is not the build's; then adds the configured fonts not added before
  // that the active language needs, or all of them, one after the other in configuration order. A font that cannot
  // be read fails the task; those added before it stay.
  virtual Tavrin::Task<> SetupFallbackFonts(ExistingFonts existing, FontsToAdd added) = 0;
};

class LocalizationExtensionService final : public CoreService, public ILocalizationExtensionService {
 public:
  // The fonts are read through the asset catalog, downloaded catalogs included, and join the font library's list.
  LocalizationExtensionService(Tavrin::IFontLibrary& fonts, const Tavrin::AssetCatalog& assets);

  std::shared_ptr<LocalizationExtensionConfig> Config() const { return config; }
  void SetConfig(std::shared_ptr<LocalizationExtensionConfig> value) { config = std::move(value); }

  Tavrin::Task<> SetupFallbackFonts(ExistingFonts existing, FontsToAdd added) override;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override { config.reset(); }

 private:
  Tavrin::IFontLibrary& fonts;
  const Tavrin::AssetCatalog& assets;
  std::shared_ptr<LocalizationExtensionConfig> config;
  // The fonts this service has added, in that order; never cleared.
  std::vector<std::string> loadedFontFallbacks;
};

}  // namespace Ombrel

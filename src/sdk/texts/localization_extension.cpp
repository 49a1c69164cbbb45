/*
 * Brings the text engine's fallback fonts in line with a configuration node. Initialisation
 * fetches that node, and the setup coroutine works from it: it can first prune the font library's
 * list, then looks up the configured fonts in the asset catalog and appends them. A list of names
 * already added carries over between runs, so a repeated setup skips those.
 */
#include "sdk/texts/localization_extension.h"

#include <algorithm>
#include <stdexcept>

#include "sdk/core/core.h"
#include "sdk/texts/localization.h"

namespace Ombrel {

namespace {

bool Contains(const std::vector<std::string>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

}  // namespace

LocalizationExtensionService::LocalizationExtensionService(Tavrin::IFontLibrary& fonts,
                                                           const Tavrin::AssetCatalog& assets)
    : fonts(fonts), assets(assets) {}

void LocalizationExtensionService::OnInitialize() {
  const auto shipped = Core::Config();
  // Without the key, `config` stays null unless it is set by hand, and setup then returns without
  // touching the fonts.
  if (shipped && shipped->ContainsPropertyTreeKey(LocalizationExtensionConfig::ConfigKey)) {
    config = shipped->GetConfigNode<LocalizationExtensionConfig>();
  }
}

Tavrin::Task<> LocalizationExtensionService::SetupFallbackFonts(ExistingFonts existing, FontsToAdd added) {
  if (!config) {
    co_return;
  }
  // The configuration may change while fonts load; this run keeps the one it started with.
  const std::shared_ptr<LocalizationExtensionConfig> used = config;
  if (existing == ExistingFonts::Clear) {
    for (const std::string& name : fonts.FallbackFonts()) {
      if (!Contains(used->BuiltInFallbackFonts, name)) {
        fonts.RemoveFallbackFont(name);
      }
    }
  }
  const auto localization = Core::Localization();
  const Language* active = localization ? localization->ActiveLanguage() : nullptr;
  for (const FallbackFontData& font : used->AddressablesFallbackFonts) {
    if (Contains(loadedFontFallbacks, font.Name)) {
      continue;
    }
    // Names must match exactly, letter case included. With "German" active, a font that lists just
    // "Japanese" is skipped, but `All` adds it.
    if (added != FontsToAdd::All && (active == nullptr || !Contains(font.SupportedLanguagues, active->name))) {
      continue;
    }
    const auto found = assets.Find(font.Name, Tavrin::AssetKind::Other);
    if (!found) {
      throw std::runtime_error("There is no font asset \"" + font.Name + "\"");
    }
    fonts.AppendFallbackFont(font.Name, found->Entry->File);
    // Noted after the append, so a font that threw above is tried again by a later call.
    loadedFontFallbacks.push_back(font.Name);
  }
}

}  // namespace Ombrel

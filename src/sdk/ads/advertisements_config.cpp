#include "sdk/ads/advertisements_config.h"

#include <stdexcept>

#include "sdk/core/log.h"

namespace Ombrel {

namespace {

const AdvertisementsAdUnitConfiguration* FindUnit(const std::vector<AdvertisementsAdUnitConfiguration>& units,
                                                  std::string_view shortName) {
  for (const auto& unit : units) {
    if (unit.adUnitResultType == shortName) {
      return &unit;
    }
  }
  return nullptr;
}

// Selector names that the library used before its selectors had a namespace of their own.
void RenameLegacySelector(std::string& name) {
  static constexpr std::pair<std::string_view, std::string_view> Renamed[] = {
      {"Ombrel.Advertisements.FirstReadySelector`1", "Ombrel.Advertisements.Selectors.FirstReadySelector`1"},
      {"Ombrel.Advertisements.CrossPromoFirst`1", "Ombrel.Advertisements.Selectors.CrossPromoFirst`1"},
      {"Ombrel.Advertisements.CrossPromoLast`1", "Ombrel.Advertisements.Selectors.CrossPromoLast`1"},
  };
  for (const auto& [from, to] : Renamed) {
    if (name == from) {
      name = to;
    }
  }
}

}  // namespace

AdvertisementsAdUnitConfiguration AdvertisementsConfigNode::GetConfigForAdUnit(std::string_view shortName) const {
  if (const auto* unit = FindUnit(adUnitConfigs, shortName)) {
    return *unit;
  }
  Log::Info("[AdvertisementsConfigNode] No config found for " + std::string(shortName) + ", default will be used.");
  return {};
}

std::string AdvertisementsConfigNode::GetSelectorTypeForAdUnit(std::string_view shortName,
                                                               std::string_view fullName) const {
  const auto* unit = FindUnit(adUnitConfigs, shortName);
  if (!unit) {
    throw std::runtime_error("No config found for type " + std::string(fullName) + " in " + std::string(ConfigKey));
  }
  if (unit->selectorType.empty()) {
    throw std::runtime_error("No selector type set for type " + std::string(fullName) + " in " +
                             std::string(ConfigKey));
  }
  return unit->selectorType;
}

void AdvertisementsConfigNode::InitializeTypes(const std::vector<AdResultKindInfo>& kinds,
                                               std::string_view defaultSelector) {
  if (initializeTypesRun) {
    return;
  }
  initializeTypesRun = true;
  for (const auto& kind : kinds) {
    bool found = false;
    for (auto& unit : adUnitConfigs) {
      if (unit.adUnitResultType == kind.ShortName) {
        RenameLegacySelector(unit.selectorType);
        found = true;
        break;
      }
    }
    if (found) {
      continue;
    }
    const bool firstReady = kind.ShortName == "IMoreGamesAdResult" || kind.ShortName == "IEmbeddedSquareAdResult";
    adUnitConfigs.push_back({.adUnitName = kind.AdUnitName.empty() ? kind.ShortName : kind.AdUnitName,
                             .adUnitResultType = kind.ShortName,
                             .selectorType = std::string(firstReady ? DefaultFallbackSelector : defaultSelector),
                             .autoPrepare = true,
                             .autoPrepareOnFinished = true,
                             .autoRetryOnPrepareFailed = true});
  }
}

}  // namespace Ombrel

// The ads service's settings: how each unit is prepared and which selector chooses its providers, the banner's
// refresh, the prepare time-out, and the switches for test providers and diagnostics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "sdk/app/config.h"

namespace Ombrel {

// A selector class's stored name carries the arity mark, as in "Ombrel.Advertisements.Selectors.FirstReadySelector`1".
inline constexpr std::string_view SelectorArityMark = "`1";

struct AdvertisementsAdUnitConfiguration {
  std::string adUnitName;
  // The short name of the unit's result class, such as "IBannerAdResult": the key by which the unit is found.
  std::string adUnitResultType;
  std::string selectorType = "Ombrel.Advertisements.Selectors.MarvikSelector`1";
  bool autoPrepare = true;
  bool autoPrepareOnFinished = true;
  bool autoRetryOnPrepareFailed = true;

  bool AutoPrepareOnFinished() const { return autoPrepare || autoPrepareOnFinished; }
  bool AutoPrepareOnPrepareFailed() const { return autoPrepare || autoRetryOnPrepareFailed; }
};
BOOST_DESCRIBE_STRUCT(AdvertisementsAdUnitConfiguration, (),
                      (adUnitName, adUnitResultType, selectorType, autoPrepare, autoPrepareOnFinished,
                       autoRetryOnPrepareFailed))

// What the service knows of a kind of result when it fills in a missing unit configuration.
struct AdResultKindInfo {
  std::string ShortName;
  std::string FullName;
  std::string AdUnitName;
};

class AdvertisementsConfigNode final : public ConfigNodeOf<AdvertisementsConfigNode> {
 public:
  static constexpr std::string_view ConfigKey = "AdvertisementsConfigNode";
  static constexpr std::string_view DefaultAssetName = "Advertisements Config Node";
  static constexpr std::string_view DefaultSelector = "Ombrel.Advertisements.Selectors.MarvikSelector`1";
  static constexpr std::string_view DefaultFallbackSelector = "Ombrel.Advertisements.Selectors.FirstReadySelector`1";

  std::vector<AdvertisementsAdUnitConfiguration> adUnitConfigs;
  std::int32_t bannerRefreshTimeMs = 25000;
  std::int32_t timeoutPrepareAfterMs = 10000;
  bool useDummyProvidersOnDevice = false;
  bool destroyBannersOnFocusLost = false;
  bool debugProviderStateChanges = false;

  // The first configuration of the kind, or a default one (not added) with the fact logged.
  AdvertisementsAdUnitConfiguration GetConfigForAdUnit(std::string_view shortName) const;
  // The stored selector name of the kind. Throws std::runtime_error when the kind has no configuration, or one
  // without a selector; `fullName` names the kind in that message.
  std::string GetSelectorTypeForAdUnit(std::string_view shortName, std::string_view fullName) const;

  // Adds a configuration for each kind that has none and renames legacy selectors, once per node, in memory only.
  // `defaultSelector` is the selector of new units other than the More Games and embedded ones.
  void InitializeTypes(const std::vector<AdResultKindInfo>& kinds, std::string_view defaultSelector);
  bool InitializeTypesRun() const { return initializeTypesRun; }

 private:
  bool initializeTypesRun = false;
};
BOOST_DESCRIBE_STRUCT(AdvertisementsConfigNode, (),
                      (adUnitConfigs, bannerRefreshTimeMs, timeoutPrepareAfterMs, useDummyProvidersOnDevice,
                       destroyBannersOnFocusLost, debugProviderStateChanges))

}  // namespace Ombrel

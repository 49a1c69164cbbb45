/*
 * Looks up an ad unit's selector settings and overwrites them with remote configuration.
 * ImportConfig picks the settings object and fetches at once, or when the remote service has
 * started; GetConfiguration then writes the values into that shared object, so the selector sees
 * them without a further call. A waiting flag is raised by the import and lowered when a fetch
 * reports back, and the selector's wait polls it. Ad units are told apart by short name in the
 * lookups, which have to agree on the same kinds.
 */
#include "sdk/ads/marvik_selector_config.h"

#include <cstdint>
#include <utility>

#include "base/strings.h"
#include "sdk/ads/ad_results.h"
#include "sdk/analytics/business_logic.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

// The text of the pair's first present key, else of its second; none when neither is present or the text found is
// empty. An empty text under the first key does not fall through to the second.
std::optional<std::string> PairValue(const RemoteConfigValues& values, const std::string_view (&keys)[2]) {
  // Order decides: with "2" under the first key and "5" under the second, the result is "2".
  for (const std::string_view key : keys) {
    if (key.empty()) {
      continue;
    }
    const auto found = values.find(std::string(key));
    if (found == values.end()) {
      continue;
    }
    if (found->second.empty()) {
      return std::nullopt;
    }
    return found->second;
  }
  return std::nullopt;
}

// Surrounding spaces are dropped before parsing, so " 4 " gives 4. Text that does not parse gives
// none, which callers treat like a missing key.
std::optional<std::int32_t> PairNumber(const RemoteConfigValues& values, const std::string_view (&keys)[2]) {
  const auto text = PairValue(values, keys);
  return text ? Tavrin::ParseNumber<std::int32_t>(Tavrin::Trim(*text)) : std::nullopt;
}

}  // namespace

// Hands out the node's own object, not a copy, so a write through the pointer reaches whoever else
// holds it.
std::shared_ptr<MarvikSelectorAdUnitConfig> MarvikSelectorConfigNode::ConfigurationOf(
    std::string_view shortName) const {
  if (shortName == IInterstitialAdResult::ShortName) {
    return interstitialConfiguration;
  }
  if (shortName == IRewardedAdResult::ShortName) {
    return rewardedVideoConfiguration;
  }
  if (shortName == IBannerAdResult::ShortName) {
    return bannerConfiguration;
  }
  return nullptr;
}

std::string MarvikSelectorPreamble(std::string_view shortName) {
  static constexpr std::pair<std::string_view, std::string_view> Units[] = {
      {IInterstitialAdResult::ShortName, ":Interstitial]"},
      {IRewardedAdResult::ShortName, ":Rewarded]"},
      {IBannerAdResult::ShortName, ":Banner]"},
  };
  std::string preamble = "[MarvikSelector";
  for (const auto& [kind, closing] : Units) {
    if (shortName == kind) {
      preamble += closing;
    }
  }
  return preamble;
}

MarvikFirebaseConfigurationImporter::MarvikFirebaseConfigurationImporter(
    std::string_view shortName, std::weak_ptr<IFirebaseRemoteConfigService> firebaseService)
    : shortName(shortName), firebaseService(std::move(firebaseService)) {}

// Within a pair the "CP" key comes first and so takes precedence over the "Promo" key. The
// threshold has a single key.
std::optional<MarvikFirebaseConfigurationImporter::Keys> MarvikFirebaseConfigurationImporter::GetFirebaseKeysForAdUnit(
    std::string_view shortName) {
  if (shortName == IInterstitialAdResult::ShortName) {
    return Keys{.MaxNumber = {"CPInterstitialMaxNumber", "PromoInterstitialMaxNumber"},
                .Interval = {"CPInterstitialInterval", "PromoInterstitialInterval"},
                .RevenueThreshold = "MediationInterstitialRevenueThreshold"};
  }
  if (shortName == IRewardedAdResult::ShortName) {
    return Keys{.MaxNumber = {"CPRewardedMaxNumber", "PromoRewardedMaxNumber"},
                .Interval = {"CPRewardedInterval", "PromoRewardedInterval"},
                .RevenueThreshold = "MediationRewardedRevenueThreshold"};
  }
  if (shortName == IBannerAdResult::ShortName) {
    return Keys{.MaxNumber = {"CPBannerMaxNumber", "PromoBannerMaxNumber"},
                .Interval = {"CPBannerInterval", "PromoBannerInterval"},
                .RevenueThreshold = "MediationBannerRevenueThreshold"};
  }
  return std::nullopt;
}

// The settings are kept in a field because the values arrive in a later callback. Without settings
// or a service the flag is not raised, so the selector does not wait.
void MarvikFirebaseConfigurationImporter::ImportConfig(const MarvikSelectorConfigNode& configNode) {
  adUnitConfig = configNode.ConfigurationOf(shortName);
  if (!adUnitConfig) {
    Log::InfoFormat("[{0}] AdUnitConfig is null.", ClassName);
    return;
  }
  const auto service = firebaseService.lock();
  if (!service) {
    return;
  }
  // Raised even when the remote service has yet to start. That start may be long in coming, which
  // is why the selector's wait has its own time limit.
  isWaitingForFirebaseConfig = true;
  if (service->Fetcher().IsInitialized()) {
    Fetch();
    return;
  }
  // Every later start of the remote configuration fetches again.
  remoteConfigInitialized = service->Fetcher().InitializedSuccessfully.Subscribe([this] { Fetch(); });
}

void MarvikFirebaseConfigurationImporter::Fetch() {
  const auto service = firebaseService.lock();
  if (!service) {
    return;
  }
  // A fetch may report back after the selector has gone.
  const std::weak_ptr<MarvikFirebaseConfigurationImporter> weak = weak_from_this();
  service->Fetcher().FetchRemoteConfig(
      [weak](const RemoteConfigValues& values) {
        // The lock also keeps the importer alive while the values are written.
        if (const auto importer = weak.lock()) {
          importer->GetConfiguration(values);
        }
      },
      [weak] {
        if (const auto importer = weak.lock()) {
          importer->isWaitingForFirebaseConfig = false;
        }
      });
}

void MarvikFirebaseConfigurationImporter::GetConfiguration(const RemoteConfigValues& remoteConfig) {
  Log::InfoFormat("[{0}] RemoteConfig fetched.", ClassName);
  const auto keys = GetFirebaseKeysForAdUnit(shortName);
  // The three values are independent: one that is missing or unreadable leaves the current setting
  // as it is, while the others are still applied.
  if (adUnitConfig && keys) {
    if (const auto maxNumber = PairNumber(remoteConfig, keys->MaxNumber)) {
      adUnitConfig->crossPromoMaxNumber = *maxNumber;
    }
    if (const auto interval = PairNumber(remoteConfig, keys->Interval)) {
      adUnitConfig->cpAdInterval = *interval;
      Log::InfoFormat("[{0}] CrossPromoAdInterval set from firebase for {1} {2}.", ClassName, shortName, *interval);
    }
    // Read as every remote number is, whatever the device's number format: "1.5" is one and a half.
    const auto threshold = remoteConfig.find(std::string(keys->RevenueThreshold));
    if (threshold != remoteConfig.end() && !threshold->second.empty()) {
      if (const auto value = RemoteValue::Number(threshold->second)) {
        adUnitConfig->revenueThreshold = *value;
      }
    }
  }
  // Lowered after the writes, so a selector that sees the wait end reads the new values. It is
  // lowered even when no key matched.
  isWaitingForFirebaseConfig = false;
}

}  // namespace Ombrel

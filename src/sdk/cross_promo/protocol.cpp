/*
 * Turns settings, the installer package and ad units into the values a server query carries, and
 * finds the matching parts in the answer. The unit names tie both directions together:
 * GetSupportedAdUnits puts them in the query, and GetQueueForAdUnit looks for the same spelling
 * among the returned queues. The click targets rest on GetPlatformID, which asks the platform's
 * package manager anew on each call. Nothing is cached here, and the lookups return pointers into
 * the caller's data.
 */
#include "sdk/cross_promo/protocol.h"

#include <algorithm>

#include "base/strings.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

// customServerUrl counts only while useProductionServer is false. An empty one falls back to the
// production address, with a warning on each call, including those through MoreGamesServiceUrl.
std::string CrossPromoWaterfallSourceConfigNode::ServiceUrl() const {
  if (useProductionServer) {
    return std::string(ProductionServerUrl);
  }
  if (!customServerUrl.empty()) {
    return customServerUrl;
  }
  Log::Warning("Custom server url is empty. Will use production server url instead.");
  return std::string(ProductionServerUrl);
}

// These texts must stay equal to those of GetAdUnitTypeString, or GetQueueForAdUnit would miss the
// queue. queryForMoreGames adds no unit here. With all five flags off the list is empty.
std::vector<std::string> CrossPromoWaterfallSourceConfigNode::GetSupportedAdUnits() const {
  std::vector<std::string> units;
  if (queryForBanners) {
    units.emplace_back("banner");
  }
  if (queryForEmbeddedSquare) {
    units.emplace_back("embedded");
  }
  if (queryForRewarded) {
    units.emplace_back("rewarded");
  }
  if (queryForInterstitials) {
    units.emplace_back("interstitial");
  }
  if (queryForInteractiveIcons) {
    units.emplace_back("interactiveIcons");
  }
  return units;
}

std::string CachedResponseFileName(std::string_view queueName) {
  return "cross-promo-" + std::string(queueName) + "-cached-response.json";
}

// This build runs neither in an editor nor as an Apple one, so the store that installed it decides.
std::string CrossPromoWaterfallSourceUtils::GetPlatformID() {
  if (Packages().GetInstallerPackageName() == AmazonPackage) {
    return "amazon";
  }
  return "android";
}

// "android" and "web" are present on each device. The search keeps "android" from appearing twice:
// an Amazon install gives android, amazon, web, any other gives android, web.
std::vector<std::string> CrossPromoWaterfallSourceUtils::GetSupportedClickTargets() {
  std::vector<std::string> targets{"android"};
  if (const std::string platform = GetPlatformID(); std::ranges::find(targets, platform) == targets.end()) {
    targets.push_back(platform);
  }
  targets.emplace_back("web");
  return targets;
}

std::string CrossPromoWaterfallSourceUtils::GetAdUnitTypeString(AdUnit unit) {
  switch (unit) {
    case AdUnit::EmbeddedSquare:
      return "embedded";
    case AdUnit::Banner:
      return "banner";
    case AdUnit::Interstitial:
      return "interstitial";
    case AdUnit::Rewarded:
      return "rewarded";
    case AdUnit::InteractiveIcon:
      return "interactiveIcons";
    case AdUnit::MoreGames:
      // More Games has no unit name in a queue query, so it shares "unknown" with values outside
      // the enum.
      break;
  }
  return "unknown";
}

// The match is exact, including case, and the first of several equal queues wins. The pointer
// leads into `answer`, so it holds only while that object lives and its queues are not changed;
// null means no such queue.
const CrossPromoQueue* CrossPromoWaterfallSourceUtils::GetQueueForAdUnit(const CrossPromoWaterfallResponse& answer,
                                                                         AdUnit unit) {
  const std::string name = GetAdUnitTypeString(unit);
  const auto found = std::ranges::find(answer.queues, name, &CrossPromoQueue::adUnit);
  return found == answer.queues.end() ? nullptr : &*found;
}

// LocalUri starts empty, as only the remote address is known at this point. AssetInfo is filled in
// because Content reads the split-screen and More Games flags from it.
std::shared_ptr<Asset> CrossPromoWaterfallSourceUtils::CreateFromQueueModel(const QueueAsset& queueAsset) {
  return std::make_shared<Asset>(Asset{.LocalUri = {},
                                       .RemoteUri = queueAsset.url,
                                       .AssetInfo = AssetInfo{.adUnitFormat = queueAsset.adUnitFormat,
                                                              .assetId = queueAsset.assetId,
                                                              .originalName = queueAsset.originalName,
                                                              .size = queueAsset.size,
                                                              .isSplitScreen = queueAsset.isSplitScreen,
                                                              .isMoreGames = queueAsset.isMoreGames}});
}

// Unlike the queue lookup, this one ignores case. The first match wins, and the pointer is valid
// only as long as `assets` stays unchanged.
const QueueAsset* CrossPromoWaterfallSourceUtils::GetFromAssets(const std::vector<QueueAsset>& assets,
                                                                std::string_view adUnitFormat) {
  const auto found = std::ranges::find_if(
      assets, [&](const QueueAsset& asset) { return Tavrin::EqualsIgnoringCase(asset.adUnitFormat, adUnitFormat); });
  return found == assets.end() ? nullptr : &*found;
}

// A known installer is returned as it is, even one that is none of the listed stores; without one
// the result is com.android.vending.
std::string CrossPromoWaterfallSourceUtils::GetVendorBundleId() {
  if (std::string installer = Packages().GetInstallerPackageName(); !installer.empty()) {
    return installer;
  }
  const std::string platform = GetPlatformID();
  if (platform == "amazon") {
    return std::string(AmazonPackage);
  }
  if (platform == "samsung") {
    return std::string(SamsungPackage);
  }
  if (platform == "ios") {
    return std::string(ApplePackage);
  }
  return std::string(GooglePlayPackage);
}

}  // namespace Ombrel::CrossPromo

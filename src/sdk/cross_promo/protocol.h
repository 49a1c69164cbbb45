// What the cross-promotion server is asked and answers: the node that names the server and the units to ask for, the
// queue query and answer, the More Games answer, the signature records that nothing sends here, and the helpers that
// compute the device's values in a query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ordered_map.h"
#include "sdk/app/config.h"
#include "sdk/cross_promo/records.h"

namespace Ombrel::CrossPromo {

enum class EmulatedStore : std::int32_t { GooglePlay = 0, AmazonApps = 1, SamsungGalaxy = 2 };
BOOST_DESCRIBE_ENUM(EmulatedStore, GooglePlay, AmazonApps, SamsungGalaxy)

struct CrossPromoWaterfallSourceConfigNode final : ConfigNodeOf<CrossPromoWaterfallSourceConfigNode> {
  static constexpr std::string_view ConfigKey = "CrossPromoWaterfallSourceConfigNode";
  static constexpr std::string_view ConfigNodeKey = "CrossPromoWaterfallSourceConfigNode";
  // No production server ships: with the shipped settings nothing is asked.
  static constexpr std::string_view ProductionServerUrl = "";
  static constexpr std::string_view QueueApiRoute = "/api/runtime/queue";
  static constexpr std::string_view MoreGamesApiRoute = "/api/runtime/MoreGamesQueue";
  static constexpr std::string_view SkAdNSignatureApiRoute = "api/get-skad-signature";
  static constexpr std::string_view WhitelistsApiRoute = "api/Whitelists/{productId}";

  bool useProductionServer = true;
  std::string customServerUrl;
  bool queryForBanners = true;
  bool queryForEmbeddedSquare = true;
  bool queryForInterstitials = true;
  bool queryForRewarded = true;
  bool queryForMoreGames = false;
  bool queryForInteractiveIcons = true;
  // Editor settings, read by nothing here. The advertising id is marked obsolete where it is authored: "This value is
  // handled by Advertising ID module. Use its config to set this value instead."
  bool useDifferentAppIdInEditor = false;
  std::string applicationIdentifier;
  std::string editorIdfa = "11122233-0000-0000-0000-000000000000";
  // The page that hosts banner and interactive icon videos; none ships.
  std::string bannerHtmlContainer;
  bool emulateTargetStore = false;
  EmulatedStore emulatedTargetStore = EmulatedStore::GooglePlay;

  std::string ServiceUrl() const;
  std::string MoreGamesServiceUrl() const { return ServiceUrl(); }
  std::vector<std::string> GetSupportedAdUnits() const;
};
BOOST_DESCRIBE_STRUCT(CrossPromoWaterfallSourceConfigNode, (),
                      (useProductionServer, customServerUrl, queryForBanners, queryForEmbeddedSquare,
                       queryForInterstitials, queryForRewarded, queryForMoreGames, queryForInteractiveIcons,
                       useDifferentAppIdInEditor, applicationIdentifier, editorIdfa, bannerHtmlContainer,
                       emulateTargetStore, emulatedTargetStore))

struct CrossPromoScreenResolution {
  std::int32_t width = 0;
  std::int32_t height = 0;
};
BOOST_DESCRIBE_STRUCT(CrossPromoScreenResolution, (), (width, height))

// The body of both queries. The texts that may be null are optional.
struct CrossPromoWaterfallQuery {
  std::optional<std::string> productId;
  std::optional<std::string> queueName;
  std::string idfa;
  std::optional<std::string> idfv;
  std::optional<std::string> gaid;
  std::optional<std::string> userCountry;
  std::optional<std::string> userRegion;
  std::optional<CrossPromoScreenResolution> resolution;
  std::optional<std::string> osType;
  std::optional<std::string> osVersion;
  std::int32_t deviceMemory = 0;
  std::optional<std::string> userAgent;
  std::optional<std::vector<std::string>> supportedClickTargets;
  std::optional<std::vector<std::string>> adUnits;
  std::optional<std::string> deviceModel;
};
BOOST_DESCRIBE_STRUCT(CrossPromoWaterfallQuery, (),
                      (productId, queueName, idfa, idfv, gaid, userCountry, userRegion, resolution, osType, osVersion,
                       deviceMemory, userAgent, supportedClickTargets, adUnits, deviceModel))

struct CrossPromoAppStoreClickTarget {
  std::string url;
  bool useDefaultPage = false;
  std::string appleId;
  std::string productPageId;
  bool ignoreWhitelist = false;
};
BOOST_DESCRIBE_STRUCT(CrossPromoAppStoreClickTarget, (), (url, useDefaultPage, appleId, productPageId, ignoreWhitelist))

struct CrossPromoWebTarget {
  std::string url;
  bool ignoreWhitelist = false;
};
BOOST_DESCRIBE_STRUCT(CrossPromoWebTarget, (), (url, ignoreWhitelist))

struct CrossPromoAndroidTarget {
  std::string url;
  bool useDefaultPage = false;
  std::string bundleId;
  std::string utmSource;
  bool ignoreWhitelist = false;
};
BOOST_DESCRIBE_STRUCT(CrossPromoAndroidTarget, (), (url, useDefaultPage, bundleId, utmSource, ignoreWhitelist))

// The store and web destinations of one promoted app; each may be absent.
struct CrossPromoClickTarget {
  std::optional<CrossPromoAppStoreClickTarget> appStore;
  std::optional<CrossPromoWebTarget> web;
  std::optional<CrossPromoAndroidTarget> googlePlay;
  std::optional<CrossPromoAndroidTarget> amazonStore;
  std::optional<CrossPromoAndroidTarget> samsungStore;
};
BOOST_DESCRIBE_STRUCT(CrossPromoClickTarget, (), (appStore, web, googlePlay, amazonStore, samsungStore))

struct QueueAsset {
  std::string url;
  std::string adUnitFormat;
  std::string assetId;
  std::string originalName;
  std::string size;
  bool isSplitScreen = false;
  bool isMoreGames = false;
};
BOOST_DESCRIBE_STRUCT(QueueAsset, (), (url, adUnitFormat, assetId, originalName, size, isSplitScreen, isMoreGames))

struct QueueItem {
  std::string productName;
  std::string productId;
  std::optional<std::vector<QueueAsset>> assets;
  CrossPromoClickTarget clickTargets;
  std::optional<CrossPromoAnalytics> analytics;
  std::string creativeId;
  std::string creativeName;
  // Accepted for compatibility; never read.
  std::string clickTarget;
};
BOOST_DESCRIBE_STRUCT(QueueItem, (),
                      (productName, productId, assets, clickTargets, analytics, creativeId, creativeName, clickTarget))

struct CrossPromoQueue {
  std::string adUnit;
  // A null item is a malformed element of the answer.
  std::vector<std::optional<QueueItem>> queue;
  std::optional<SelectorData> selectorData;
};
BOOST_DESCRIBE_STRUCT(CrossPromoQueue, (), (adUnit, queue, selectorData))

struct CrossPromoWaterfallResponse {
  std::string productId;
  std::string productName;
  std::string waterfallId;
  std::string queueName;
  std::vector<CrossPromoQueue> queues;
};
BOOST_DESCRIBE_STRUCT(CrossPromoWaterfallResponse, (), (productId, productName, waterfallId, queueName, queues))

struct MoreGamesResponse {
  std::string htmlUrl;
  Tavrin::OrderedMap<std::string, std::optional<CrossPromoClickTarget>> clickTargets;
  Tavrin::OrderedMap<std::string, CrossPromoAnalytics> analytics;
};
BOOST_DESCRIBE_STRUCT(MoreGamesResponse, (), (htmlUrl, clickTargets, analytics))

// The attribution signature exchange; nothing sends it on this platform. Field names are the JSON keys.
struct SignRequest {
  std::string promoted_app_id;
  std::string source_app_id;
  std::string ad_unit;
  std::string api_version = "2.1";
  std::uint16_t fidelity_type = 0;
};
BOOST_DESCRIBE_STRUCT(SignRequest, (), (promoted_app_id, source_app_id, ad_unit, api_version, fidelity_type))

struct SignResponse {
  std::string promoted_app;
  std::string source_app;
  std::string nonce;
  std::string signature;
  std::uint16_t campaign_id = 0;
  std::int64_t timestamp = 0;
  std::string adNetworkSourceIdentifier;
};
BOOST_DESCRIBE_STRUCT(SignResponse, (),
                      (promoted_app, source_app, nonce, signature, campaign_id, timestamp, adNetworkSourceIdentifier))

// An ad event report; nothing sends it.
struct EventPayload {
  std::string tracking_idfa;
  std::string tracking_idfv;
  std::string app_id;
  std::string event_type;
  std::string placement_name;
  std::string promoted_app_name;
  std::string promoted_app_id;
  std::string promoted_app_type;
  std::string url;
  std::string asset;
};
BOOST_DESCRIBE_STRUCT(EventPayload, (),
                      (tracking_idfa, tracking_idfv, app_id, event_type, placement_name, promoted_app_name,
                       promoted_app_id, promoted_app_type, url, asset))

inline constexpr std::string_view GooglePlayPackage = "com.android.vending";
inline constexpr std::string_view AmazonPackage = "com.amazon.venezia";
inline constexpr std::string_view SamsungPackage = "com.sec.android.app.samsungapps";
inline constexpr std::string_view ApplePackage = "com.apple.appstore";
inline constexpr std::string_view ZeroAdvertisingId = "00000000-0000-0000-0000-000000000000";

// "cross-promo-" + queue + "-cached-response.json", in the persistent data folder.
std::string CachedResponseFileName(std::string_view queueName);

// The device values that a query carries and the platform answers.
class CrossPromoWaterfallSourceUtils {
 public:
  static std::string GetPlatformID();
  static std::vector<std::string> GetSupportedClickTargets();
  static std::string GetAdUnitTypeString(AdUnit unit);
  static const CrossPromoQueue* GetQueueForAdUnit(const CrossPromoWaterfallResponse& answer, AdUnit unit);
  static std::shared_ptr<Asset> CreateFromQueueModel(const QueueAsset& queueAsset);
  static const QueueAsset* GetFromAssets(const std::vector<QueueAsset>& assets, std::string_view adUnitFormat);
  static std::string GetVendorBundleId();
};

}  // namespace Ombrel::CrossPromo

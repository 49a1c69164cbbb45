// The cross-promotion module's vocabulary: the ad unit kinds, a creative and its files, the tracking lists and
// provider-pattern settings that come with a queue, the element that the waterfall source hands to the unit
// controllers, and the module's configuration node with the settings of each unit.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ordered_map.h"
#include "sdk/app/config.h"

namespace Ombrel::CrossPromo {

enum class AdUnit : std::int32_t {
  EmbeddedSquare = 0,
  Banner = 1,
  Interstitial = 2,
  Rewarded = 3,
  MoreGames = 4,
  InteractiveIcon = 5,
};
BOOST_DESCRIBE_ENUM(AdUnit, EmbeddedSquare, Banner, Interstitial, Rewarded, MoreGames, InteractiveIcon)

inline constexpr std::int32_t AdUnitCount = 6;

// "Banner", "EmbeddedSquare" and so on.
std::string_view AdUnitName(AdUnit unit);

struct AssetInfo {
  std::string adUnitFormat;
  std::string assetId;
  std::string originalName;
  std::string size;
  bool isSplitScreen = false;
  bool isMoreGames = false;
};
BOOST_DESCRIBE_STRUCT(AssetInfo, (), (adUnitFormat, assetId, originalName, size, isSplitScreen, isMoreGames))

// One downloadable file of a creative. Shared, because the download manager fills `LocalUri` on the very object that
// a queue element's readiness test reads.
struct Asset {
  // Empty until the file has been downloaded.
  std::string LocalUri;
  std::string RemoteUri;
  std::optional<CrossPromo::AssetInfo> AssetInfo;
};
BOOST_DESCRIBE_STRUCT(Asset, (), (LocalUri, RemoteUri, AssetInfo))

// One creative: its host page and the video or image that page plays. Both keys are always there; either asset may
// be missing.
struct Content {
  static constexpr std::string_view HtmlAssetKey = "Html";
  static constexpr std::string_view VideoAssetKey = "video";

  Content() = default;
  Content(std::shared_ptr<Asset> html, std::shared_ptr<Asset> video);

  Tavrin::OrderedMap<std::string, std::shared_ptr<Asset>> Assets;

  std::shared_ptr<Asset> HtmlAsset() const;
  std::shared_ptr<Asset> VideoAsset() const;
  bool IsSplitAd() const;
  bool IsMoreGames() const;
  bool IsValid() const;
  // An empty asset gives an empty address.
  Tavrin::OrderedMap<std::string, std::string> RemoteAssets() const;
};
BOOST_DESCRIBE_STRUCT(Content, (), (Assets))

struct CrossPromoAnalyticsItem {
  std::string uri;
  std::string method;
  bool openInForeground = false;
};
BOOST_DESCRIBE_STRUCT(CrossPromoAnalyticsItem, (), (uri, method, openInForeground))

// A missing list is none, which the waterfall source refuses as malformed.
struct CrossPromoAnalytics {
  std::optional<std::vector<CrossPromoAnalyticsItem>> onClick;
  std::optional<std::vector<CrossPromoAnalyticsItem>> onImpression;
};
BOOST_DESCRIBE_STRUCT(CrossPromoAnalytics, (), (onClick, onImpression))

struct SelectorData {
  static constexpr std::string_view InitialDefaultPattern = "mmmm";
  static constexpr std::string_view InitialPayerPattern = "mcm";

  std::string adUnit;
  std::string defaultPattern = std::string(InitialDefaultPattern);
  bool payerPatternOn = false;
  std::string payerPattern = std::string(InitialPayerPattern);
  bool ecpmOn = false;
  float ecpmThreshold = 0;
  std::int32_t timeoutMs = 0;
  bool loopPayerPattern = false;
  bool persistData = true;

  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(SelectorData, (),
                      (adUnit, defaultPattern, payerPatternOn, payerPattern, ecpmOn, ecpmThreshold, timeoutMs,
                       loopPayerPattern, persistData))

// One element of a placement's queue as the waterfall source delivers it.
struct WaterfallEntry {
  std::string internalId;
  std::string targetPlacement;
  std::string hostAssetUrl;
  Tavrin::OrderedMap<std::string, std::string> contentAssetsUrl;
  std::vector<Content> contents;
  std::string displayName;
  std::string creationId;
  std::string mediaType;
  std::string appStoreProductPageId;
  std::string appStoreId;
  std::string alternativeClickUrl;
  std::string bundleId;
  std::string vendorBundleId;
  bool useDefaultPage = false;
  std::string storeUrl;
  std::string webUrl;
  std::string utmSource;
  std::vector<std::string> impressionUrls;
  std::vector<std::string> clickUrls;
  AdUnit adUnit = AdUnit::EmbeddedSquare;
  std::string campaignId;
  std::string creativeId;
  std::string creativeName;
  bool ignoreWhitelist = false;
  std::string directClickLink;
};
BOOST_DESCRIBE_STRUCT(WaterfallEntry, (),
                      (internalId, targetPlacement, hostAssetUrl, contentAssetsUrl, contents, displayName, creationId,
                       mediaType, appStoreProductPageId, appStoreId, alternativeClickUrl, bundleId, vendorBundleId,
                       useDefaultPage, storeUrl, webUrl, utmSource, impressionUrls, clickUrls, adUnit, campaignId,
                       creativeId, creativeName, ignoreWhitelist, directClickLink))

// The settings of one unit kind. The five plain units add nothing; the embedded square prewarms two and says what a
// click does.
struct AdUnitConfiguration {
  std::string defaultPlacementIdentifier = "default";
  std::int32_t adsDownloadedInAdvance = 1;
};
BOOST_DESCRIBE_STRUCT(AdUnitConfiguration, (), (defaultPlacementIdentifier, adsDownloadedInAdvance))

enum class EmbeddedSquareBehaviourOnClick : std::int32_t { DoNothing = 0, ShowNextVideo = 1, Hide = 2 };
BOOST_DESCRIBE_ENUM(EmbeddedSquareBehaviourOnClick, DoNothing, ShowNextVideo, Hide)

struct EmbeddedSquareAdUnitConfiguration : AdUnitConfiguration {
  EmbeddedSquareAdUnitConfiguration() { adsDownloadedInAdvance = 2; }

  EmbeddedSquareBehaviourOnClick behaviourOnClick = EmbeddedSquareBehaviourOnClick::ShowNextVideo;
  float nextVideoDelay = 0.5F;
};
BOOST_DESCRIBE_STRUCT(EmbeddedSquareAdUnitConfiguration, (AdUnitConfiguration), (behaviourOnClick, nextVideoDelay))

enum class EditorEventBehaviour : std::int32_t { SendSuccessEvents = 0, SendFailedEvents = 1, DoNotSendEvents = 2 };
BOOST_DESCRIBE_ENUM(EditorEventBehaviour, SendSuccessEvents, SendFailedEvents, DoNotSendEvents)

struct CrossPromoConfigNode final : ConfigNodeOf<CrossPromoConfigNode> {
  static constexpr std::string_view ConfigKey = "CrossPromo";
  static constexpr std::string_view ConfigNodeKey = "CrossPromo";
  static constexpr std::string_view VideoPauseJsCallString = "document.getElementById('main_video').pause();";
  static constexpr std::string_view OfflineQueueName = "offline";
  static constexpr std::string_view DefaultCrossPromoWaterfallSourceType =
      "Ombrel.CrossPromo.WaterfallSource.CrossPromoWaterfallSource";

  std::string waterfallsSource = std::string(DefaultCrossPromoWaterfallSourceType);
  bool prepareQueuesOnInit = true;
  EmbeddedSquareAdUnitConfiguration embeddedSquareConfiguration;
  AdUnitConfiguration bannerConfiguration;
  AdUnitConfiguration interstitialConfiguration;
  AdUnitConfiguration rewardedConfiguration;
  AdUnitConfiguration moreGamesConfiguration;
  AdUnitConfiguration interactiveIconsConfiguration;
  // Read by nothing here.
  std::string iosSchemaTranslationUrl;
  std::int32_t maximumConcurrentDownloads = 3;
  // Read by nothing here.
  EditorEventBehaviour editorEventBehaviour = EditorEventBehaviour::SendSuccessEvents;
  std::vector<std::string> additionalQueues;

  bool Validate() override;
  // The settings of the unit, in the order of the unit kinds.
  const AdUnitConfiguration& ConfigurationOf(AdUnit unit) const;
};
BOOST_DESCRIBE_STRUCT(CrossPromoConfigNode, (),
                      (waterfallsSource, prepareQueuesOnInit, embeddedSquareConfiguration, bannerConfiguration,
                       interstitialConfiguration, rewardedConfiguration, moreGamesConfiguration,
                       interactiveIconsConfiguration, iosSchemaTranslationUrl, maximumConcurrentDownloads,
                       editorEventBehaviour, additionalQueues))

}  // namespace Ombrel::CrossPromo

// The contracts that the cross-promotion service drives: the unit controllers, the click and impression targets, the
// ads they hand out, the waterfall sources, and the snapshot of a queue element that travels with a shown ad.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "base/async/task.h"
#include "base/types/ordered_map.h"
#include "sdk/cross_promo/records.h"

namespace Ombrel::CrossPromo {

struct AdData;
class TrackingEvents;

// What a shown ad carries to the targets, and what has been reported for that showing already.
struct DisplayedAdInfo {
  std::string placementIdentifier;
  std::string creationId;
  std::string promotedAppId;
  std::string promotedAppName;
  std::vector<std::string> clickTrackingUrls;
  std::vector<std::string> impressionTrackingUrls;
  std::shared_ptr<TrackingEvents> trackingEvents;
  std::string DirectClickLink;
  std::string promotedMediaType;
  std::string appStoreProductPageId;
  std::string alternativeClickUrl;
  std::string bundleId;
  std::string vendorBundleId;
  std::string appStoreId;
  bool useDefaultPage = false;
  std::string storeUrl;
  std::string webUrl;
  std::string utmSource;
  bool alreadyClicked = false;
  bool alreadyImpressed = false;
  std::set<std::string> alreadyClickedSplit;
  std::string additionalAssetParams;
  std::string schemaUri;
  bool isInstalled = false;
  bool isSplitAd = false;
  bool isMoreGames = false;
  std::shared_ptr<AdData> adData;

  // A snapshot of the element for the placement it was asked for, with the platform's tracking links.
  static std::shared_ptr<DisplayedAdInfo> FromAdData(const std::shared_ptr<AdData>& adData,
                                                     const std::string& placement);
  // The tracking links filled in; those captured at the snapshot without a tracking object.
  std::vector<std::string> Clicks() const;
  std::vector<std::string> Impressions() const;
  // Each field by name, for logs.
  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(DisplayedAdInfo, (),
                      (placementIdentifier, creationId, promotedAppId, promotedAppName, clickTrackingUrls,
                       impressionTrackingUrls, trackingEvents, DirectClickLink, promotedMediaType,
                       appStoreProductPageId, alternativeClickUrl, bundleId, vendorBundleId, appStoreId, useDefaultPage,
                       storeUrl, webUrl, utmSource, alreadyClicked, alreadyImpressed, alreadyClickedSplit,
                       additionalAssetParams, schemaUri, isInstalled, isSplitAd, isMoreGames, adData))

using AdInfos = Tavrin::OrderedMap<std::string, std::shared_ptr<DisplayedAdInfo>>;

class IAd {
 public:
  virtual ~IAd() = default;

  Tavrin::Event<> Shown;
  Tavrin::Event<> Hidden;
  Tavrin::Event<> ShowFailed;
  Tavrin::Event<> Clicked;

  virtual const DisplayedAdInfo& GetDisplayedAdInfo() const = 0;
  virtual void Show() = 0;
  virtual void Click() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  virtual void Impress() = 0;
  virtual void AddTrackingParam(const std::string& key, const std::string& value) = 0;
};

// An ad whose creative shows several promoted apps, each clicked and impressed with links of its own.
class ISplitAd {
 public:
  virtual ~ISplitAd() = default;

  virtual void Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) = 0;
  virtual void Impress(const std::string& appId, const std::vector<std::string>& impressionEndpoints) = 0;
};

class IAdUnitController {
 public:
  virtual ~IAdUnitController() = default;

  virtual bool IsAvailable() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // None when there is no ad to show.
  virtual std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) = 0;
  virtual void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) = 0;
  virtual bool IsAdAvailableForPlacement(const std::string& placement) = 0;
  virtual void AdvanceQueue(const std::string& placement) = 0;
};

class IFullscreenAdController {
 public:
  virtual ~IFullscreenAdController() = default;

  virtual bool IsCurrentlyDisplayingFullscreenAd() const = 0;
};

class IClickTarget {
 public:
  virtual ~IClickTarget() = default;

  virtual std::int32_t Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // True when the click was handled: a store or web page opened.
  virtual Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) = 0;
  virtual Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo, std::string appId,
                                          std::vector<std::string> trackingEndpoints) = 0;
};

class IImpressionTarget {
 public:
  virtual ~IImpressionTarget() = default;

  virtual std::int32_t Priority() const = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // True when the target reported the impression.
  virtual Tavrin::Task<bool> ExecuteImpression(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) = 0;
  virtual Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                               std::vector<std::string> impressionEndpoints) = 0;
  virtual Tavrin::Task<bool> ExecuteImpression(std::shared_ptr<DisplayedAdInfo> adInfo,
                                               std::vector<std::string> impressionEndpoints, bool processUrls) = 0;
};

class IMoreGamesController {
 public:
  virtual ~IMoreGamesController() = default;

  virtual void SetMoreGamesData(const std::string& contentUrl, const AdInfos& adInfos) = 0;
  virtual void SetClickTarget(std::shared_ptr<IClickTarget> clickTarget) = 0;
};

// Asks the cross-promotion server for the queues and hands each unit's entries to its controller.
class IWaterfallsSource {
 public:
  using ControllerOf = std::function<IAdUnitController*(AdUnit unit)>;

  virtual ~IWaterfallsSource() = default;

  virtual bool IsInitialized() const = 0;
  virtual void Initialize(ControllerOf getAdController) = 0;
  virtual void Deinitialize() = 0;
  virtual void PrepareQueueByName(const std::string& queueName, bool cache) = 0;
  // None when nothing came for the queue and unit in time.
  virtual Tavrin::Task<std::optional<SelectorData>> GetPatternSelectorDataAsync(
      AdUnit unit, std::string queueName, Tavrin::CancellationToken cancellation,
      std::optional<double> timeoutSeconds) = 0;
};

class IMoreGamesWaterfallSource {
 public:
  virtual ~IMoreGamesWaterfallSource() = default;

  virtual void AttachMoreGamesController(IMoreGamesController* controller) = 0;
};

}  // namespace Ombrel::CrossPromo

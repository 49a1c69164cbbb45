// Each unit controller keeps a queue of ad elements per placement. The queue decides which element shows next, keeps
// the creatives of the next elements downloaded ahead of need, and passes over elements whose files are missing or
// whose promoted app is installed already.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/ordered_map.h"
#include "sdk/cross_promo/interfaces.h"
#include "sdk/cross_promo/records.h"

namespace Ombrel::CrossPromo {

class AssetsDownloadManager;

// One queue element.
struct AdData {
  static constexpr std::string_view AssetIdParam = "af_ad_id";
  static constexpr std::string_view AssetUnitFormatParam = "af_ad";

  std::string internalIdentifier;
  std::string name;
  std::vector<Content> contents;
  std::int32_t ContentIndex = 0;
  std::string creationId;
  std::string mediaType;
  std::string appStoreProductPageId;
  std::string alternativeClickUrl;
  std::string bundleId;
  std::string vendorBundleId;
  std::string appStoreId;
  bool useDefaultPage = false;
  std::string storeUrl;
  std::string webUrl;
  std::string utmSource;
  std::string campaignId;
  std::string creativeId;
  std::string creativeName;
  bool ignoreWhitelist = false;
  std::string directClickLink;
  std::vector<std::string> impressionUrlsRaw;
  std::vector<std::string> clickUrlsRaw;

  static std::shared_ptr<AdData> FromWaterfallEntry(const WaterfallEntry& entry);

  // None when the element has no creative.
  const Content* CurrentContent() const;
  bool IsSplit() const;
  bool IsMoreGames() const;
  std::string remoteHostAssetUrl() const;
  std::string localHostAssetUrl() const;
  std::string remoteContentAssetUrl() const;
  std::string localContentAssetUrl() const;
  // An element without a creative is never ready.
  bool HostAssetReady() const;
  bool ContentAssetReady() const;
  std::string AdditionalAssetParams() const;
  std::vector<std::string> ClickUrls() const;
  std::vector<std::string> ImpressionUrls() const;

  // An element without a creative keeps its index.
  void RotateContent();
};

// What the queues ask of the cross-promotion service.
class IAdQueueHost {
 public:
  virtual ~IAdQueueHost() = default;

  // Whether the installed-app filter lets the element show.
  virtual bool CanShowAd(const AdData& element) = 0;
  virtual AssetsDownloadManager& DownloadManager() = 0;
  // None without a configuration.
  virtual const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit unit) const = 0;
};

// Which remote pictures an ad must name to be shown: the host's frame, the content itself, both or neither.
enum class AdContent { None = 0, Host = 1, Asset = 2, Both = Host | Asset };

// Whether a look at an element that is not ready yet notes it, so that later looks try it first.
enum class NoteNotReady { No, Yes };

class AdQueue {
 public:
  AdQueue(IAdQueueHost& host, std::string placementId) : host(host), placementId(std::move(placementId)) {}

  std::shared_ptr<AdData> GetNextReadyQueueElement(AdContent required);
  bool IsNextAdAvailable(AdContent required) { return GetNextReadyQueueElement(required) != nullptr; }
  // Moves the queue on after an impression.
  void Advance();
  void StartDownloadingAssets(std::int32_t adsDownloadedInAdvance);
  void QueueNextAdForDownload();

  void Append(std::shared_ptr<AdData> element) { queue.push_back(std::move(element)); }
  std::int32_t Size() const { return static_cast<std::int32_t>(queue.size()); }
  const std::string& PlacementId() const { return placementId; }
  const std::vector<std::shared_ptr<AdData>>& Elements() const { return queue; }
  std::int32_t CurrentAdIndex() const { return currentAdIndex; }
  const std::vector<std::int32_t>& NotReadyElements() const { return notReadyElements; }

 private:
  bool IsReady(std::int32_t index, AdContent required, NoteNotReady note);
  void Step();

  IAdQueueHost& host;
  std::string placementId;
  std::vector<std::shared_ptr<AdData>> queue;
  std::int32_t currentAdIndex = 0;
  std::vector<std::int32_t> notReadyElements;
  bool isAnyAdReady = false;
};

// The shared base of the queue-backed controllers.
class AdUnitControllerBase : public IAdUnitController {
 public:
  explicit AdUnitControllerBase(IAdQueueHost& host) : host(host) {}

  bool IsAvailable() const override { return available; }
  void Initialize() override {}
  void Deinitialize() override {}
  std::shared_ptr<IAd> GetAdForPlacement(const std::string&) override { return nullptr; }
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;
  bool IsAdAvailableForPlacement(const std::string& placement) override;
  void AdvanceQueue(const std::string& placement) override;

  virtual AdUnit SupportedAdUnit() const = 0;
  // The unit configuration's default placement; empty without a configuration.
  virtual std::string DefaultPlacement() const;

  // The queue of the placement, else that of the default placement; none without either.
  AdQueue* QueueFor(const std::string& placement);
  // What the placement's queue would show next, ready with the content asked for; none while the unit is not
  // available, without a queue, or with nothing ready.
  std::shared_ptr<AdData> NextReadyElement(const std::string& placement, AdContent required);
  const Tavrin::OrderedMap<std::string, std::shared_ptr<AdQueue>>& Queues() const { return queues; }

 protected:
  IAdQueueHost& host;

 private:
  Tavrin::OrderedMap<std::string, std::shared_ptr<AdQueue>> queues;
  bool available = false;
};

}  // namespace Ombrel::CrossPromo

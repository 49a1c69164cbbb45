// The cross-promotion units that the publisher's web-view library shows: the full-screen interstitial and rewarded
// pages, and the banner. A controller builds ad objects from its placement queues and keeps those that are out; the
// library's events come back under an ad's id and become that ad's events, impressions and clicks.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/types/ordered_map.h"
#include "platform/services/web_view_ads.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/interfaces.h"

namespace Ombrel::CrossPromo {

// What the interstitial and the rewarded unit say and call differently.
struct FullscreenUnitKind {
  AdUnit Unit;
  Tavrin::WebViewAdClass AdClass;
  // "interstitial", "rewarded": as log lines name an ad.
  std::string_view Name;
  // "Interstitial", "Rewarded": as the controller's errors name it.
  std::string_view Title;
};

inline constexpr FullscreenUnitKind InterstitialKind{AdUnit::Interstitial, Tavrin::WebViewAdClass::Interstitial,
                                                     "interstitial", "Interstitial"};
inline constexpr FullscreenUnitKind RewardedKind{AdUnit::Rewarded, Tavrin::WebViewAdClass::Rewarded, "rewarded",
                                                 "Rewarded"};

// The pieces of a page's contents: "$asset_path_0$" names the video as a file address.
std::string FileUri(std::string_view path);
// "true" in any letter case, white space around it allowed.
bool ReadsTrue(std::string_view data);

// One showing of a full-screen page. It is shown once; one frame after the library reports it hidden, it raises
// `Hidden` and cannot be used again.
class FullscreenAd : public IAd, public ISplitAd, public std::enable_shared_from_this<FullscreenAd> {
 public:
  static constexpr std::string_view DisposedMessage =
      "This ad is disposed and should no longer be used. Request new ad through the service.";

  FullscreenAd(const FullscreenUnitKind& kind, std::string identifier, std::string localHostAssetUrl,
               std::string localContentAssetUrl, std::shared_ptr<DisplayedAdInfo> adInfo);

  const DisplayedAdInfo& GetDisplayedAdInfo() const override { return *adInfo; }
  // A copy for a target, which shares the ad's tracking events.
  std::shared_ptr<DisplayedAdInfo> CopyOfAdInfo() const { return std::make_shared<DisplayedAdInfo>(*adInfo); }
  // The page shows or fails only through the events that follow.
  void Show() override;
  void Click() override;
  void Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) override;
  // Once an ad: the unit's impression, which moves the queue on.
  void Impress() override;
  // Each call reports the app's links, without moving the queue.
  void Impress(const std::string& appId, const std::vector<std::string>& impressionEndpoints) override;
  void Hide() override;
  void Destroy() override { isDestroyed = true; }
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Identifier() const { return identifier; }
  bool IsDestroyed() const { return isDestroyed; }

 protected:
  // After a frame on the frame host, or at once without one.
  void AfterAFrame(std::function<void()> action);

  const FullscreenUnitKind& kind;
  bool isDestroyed = false;

 private:
  Tavrin::Task<> ClickAsync();
  Tavrin::Task<> SplitClickAsync(std::string appId, std::vector<std::string> clickEndpoints);

  bool impressionTracked = false;
  std::string identifier;
  std::string localHostAssetUrl;
  std::string localContentAssetUrl;
  std::shared_ptr<DisplayedAdInfo> adInfo;
};

class Interstitial final : public FullscreenAd {
 public:
  Interstitial(std::string identifier, std::string localHost, std::string localContent,
               std::shared_ptr<DisplayedAdInfo> adInfo)
      : FullscreenAd(InterstitialKind, std::move(identifier), std::move(localHost), std::move(localContent),
                     std::move(adInfo)) {}
};

class Rewarded final : public FullscreenAd {
 public:
  Rewarded(std::string identifier, std::string localHost, std::string localContent,
           std::shared_ptr<DisplayedAdInfo> adInfo)
      : FullscreenAd(RewardedKind, std::move(identifier), std::move(localHost), std::move(localContent),
                     std::move(adInfo)) {}

  // Whether the reward is granted; raised before `Hidden`.
  Tavrin::Event<bool> HiddenWithResult;

  // A caller's hide grants nothing and leaves a page that is on screen.
  void Hide() override { HideWithResult(false); }
  void HideWithResult(bool grantReward);
  // The outcome of the last hiding.
  bool GrantReward() const { return grantReward; }

 private:
  bool grantReward = false;
};

// The controller of a full-screen unit. The library's events reach the controller that was initialised last.
class FullscreenAdController : public AdUnitControllerBase, public IFullscreenAdController {
 public:
  FullscreenAdController(IAdQueueHost& host, const FullscreenUnitKind& kind) : AdUnitControllerBase(host), kind(kind) {}
  ~FullscreenAdController() override;

  AdUnit SupportedAdUnit() const override { return kind.Unit; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
  // Set while a page shows: from its successful "shown" to its "hidden".
  bool IsCurrentlyDisplayingFullscreenAd() const override { return displayingFullscreenAd; }

  // The listener of every page the unit shows.
  static void HandleAdEvent(const FullscreenUnitKind& kind, const std::string& adId, const std::string& eventId,
                            const std::string& data);
  const Tavrin::OrderedMap<std::string, std::shared_ptr<FullscreenAd>>& ActiveAds() const { return activeAds; }

 private:
  static FullscreenAdController*& Current(const FullscreenUnitKind& kind);
  std::shared_ptr<FullscreenAd> Make(const std::shared_ptr<AdData>& element, const std::string& placement) const;
  std::shared_ptr<FullscreenAd> Find(const std::string& adId) const;
  void OnAdExecuted(const std::string& adId, bool success);
  void OnAdClicked(const std::string& adId, const std::string& data);
  void OnAdImpress(const std::string& adId, const std::string& data);
  void OnAdHidden(const std::string& adId, bool grantReward);

  const FullscreenUnitKind& kind;
  bool displayingFullscreenAd = false;
  Tavrin::OrderedMap<std::string, std::shared_ptr<FullscreenAd>> activeAds;
};

class InterstitialController final : public FullscreenAdController {
 public:
  explicit InterstitialController(IAdQueueHost& host) : FullscreenAdController(host, InterstitialKind) {}
};

class RewardedController final : public FullscreenAdController {
 public:
  explicit RewardedController(IAdQueueHost& host) : FullscreenAdController(host, RewardedKind) {}
};

// A small page in the library's one banner view. Hiding leaves it usable; destroying unloads the native banner.
class Banner final : public IAd, public std::enable_shared_from_this<Banner> {
 public:
  Banner(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
         std::shared_ptr<DisplayedAdInfo> adInfo);

  const DisplayedAdInfo& GetDisplayedAdInfo() const override { return *adInfo; }
  // Fails at once while a full-screen ad shows.
  void Show() override;
  void Click() override;
  void Hide() override;
  void Destroy() override;
  void Impress() override;
  void AddTrackingParam(const std::string& key, const std::string& value) override;

  const std::string& Identifier() const { return identifier; }
  bool IsDestroyed() const { return isDestroyed; }
  // Marks it destroyed without unloading, as when the library replaced it.
  void DestroyInternal() { isDestroyed = true; }
  void OnBannerExecuted(bool success);

  static void CorShowBannerWithData(const std::string& bannerId, const std::string& htmlContentPath,
                                    const std::string& displayContent);
  static void CorHideBanner();
  static void CorUnloadBanner();

 private:
  Tavrin::Task<> ClickAsync();

  bool isDestroyed = false;
  std::string identifier;
  std::string localHostAssetUrl;
  std::string localContentAssetUrl;
  bool impressionTracked = false;
  std::shared_ptr<DisplayedAdInfo> adInfo;
};

class BannerController final : public AdUnitControllerBase {
 public:
  using AdUnitControllerBase::AdUnitControllerBase;
  ~BannerController() override;

  AdUnit SupportedAdUnit() const override { return AdUnit::Banner; }
  void Initialize() override;
  void Deinitialize() override;
  std::shared_ptr<IAd> GetAdForPlacement(const std::string& placement) override;
  // Banners play no ".mp4" video: such creatives, and elements left without one, are dropped first.
  void SetWaterfallsData(const std::vector<WaterfallEntry>& entries) override;

  static void HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data);
  const Tavrin::OrderedMap<std::string, std::shared_ptr<Banner>>& Banners() const { return banners; }

 private:
  static BannerController*& Current();

  Tavrin::OrderedMap<std::string, std::shared_ptr<Banner>> banners;
};

}  // namespace Ombrel::CrossPromo

// The library's service that runs cross-promotion: it reads the module's configuration, makes the installed-app
// filter, the waterfall source and the click and impression targets, owns one controller per unit kind and the
// creative download manager, asks for the queues, and is where the units ask for ads and report clicks and
// impressions.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "sdk/core/core_service.h"
#include "sdk/core/program_class.h"
#include "sdk/cross_promo/ad_filter.h"
#include "sdk/cross_promo/ad_queue.h"
#include "sdk/cross_promo/assets_download_manager.h"
#include "sdk/cross_promo/controllers.h"
#include "sdk/cross_promo/interfaces.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/cross_promo/priority_queue.h"
#include "sdk/privacy/usercentrics.h"

namespace Ombrel::CrossPromo {

using ClickTargetType = ProgramClass<IClickTarget>;
using ImpressionTargetType = ProgramClass<IImpressionTarget>;

// The concrete targets of this build, in the order the service makes them: the Android and web click targets, the
// web-request and default impression targets.
std::vector<ClickTargetType>& ClickTargetTypes();
std::vector<ImpressionTargetType>& ImpressionTargetTypes();

// Registers the waterfall sources under their full names, so that configuration can name one.
void RegisterWaterfallSources();

class CrossPromoService final : public ICoreService, public IAdQueueHost {
 public:
  static constexpr std::string_view ClassName = "Ombrel.CrossPromo.CrossPromoService";

  // The platform becomes the module's for the process. Without an advertising-id service the id stays zero.
  CrossPromoService(CrossPromoPlatform platform, std::function<std::shared_ptr<IAdvertisingIdService>()> advertising);
  ~CrossPromoService() override;

  bool IsInitialized() const override { return initialized; }
  void Initialize() override;
  void Deinitialize() override;
  std::string ServiceTypeName() const override { return std::string(ClassName); }

  void PrepareQueues();

  // A kind outside the enumeration is an out-of-range error naming "adUnit".
  IAdUnitController& GetAdUnitController(AdUnit unit);
  const AdUnitConfiguration* GetAdUnitConfiguration(AdUnit unit) const override;

  bool IsAdAvailable(AdUnit unit);
  bool IsAdAvailable(AdUnit unit, const std::string& placement);
  std::shared_ptr<IAd> GetAd(AdUnit unit);
  std::shared_ptr<IAd> GetAd(AdUnit unit, const std::string& placement);
  bool IsFullscreenAdCurrentlyDisplayed();

  // The typed forms take the unit from the ad class; an ad of another class is none.
  template <typename T>
  bool IsAdAvailable() {
    return IsAdAvailable(ConvertTypeToAdUnit<T>());
  }
  template <typename T>
  bool IsAdAvailable(const std::string& placement) {
    return IsAdAvailable(ConvertTypeToAdUnit<T>(), placement);
  }
  template <typename T>
  std::shared_ptr<T> GetAd() {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit<T>()));
  }
  template <typename T>
  std::shared_ptr<T> GetAd(const std::string& placement) {
    return std::dynamic_pointer_cast<T>(GetAd(ConvertTypeToAdUnit<T>(), placement));
  }
  // Each entry from a `GetAd` of its own on the default placement; entries may be none.
  template <typename T>
  std::vector<std::shared_ptr<T>> GetAdsInBulk(std::int32_t count) {
    std::vector<std::shared_ptr<T>> ads;
    for (std::int32_t index = 0; index < count; ++index) {
      ads.push_back(GetAd<T>());
    }
    return ads;
  }
  template <typename T>
  static AdUnit ConvertTypeToAdUnit() {
    if constexpr (std::is_same_v<T, Banner>) {
      return AdUnit::Banner;
    } else if constexpr (std::is_same_v<T, EmbeddedSquare>) {
      return AdUnit::EmbeddedSquare;
    } else if constexpr (std::is_same_v<T, Interstitial>) {
      return AdUnit::Interstitial;
    } else if constexpr (std::is_same_v<T, Rewarded>) {
      return AdUnit::Rewarded;
    } else if constexpr (std::is_same_v<T, CrossPromo::MoreGames>) {
      return AdUnit::MoreGames;
    } else if constexpr (std::is_same_v<T, InteractiveIcon>) {
      return AdUnit::InteractiveIcon;
    } else {
      throw std::invalid_argument(std::string("Unsupported ad type: ") + typeid(T).name());
    }
  }
  bool IsAppOffline() const;

  Tavrin::Task<std::string> GetAdvertisingId();
  Tavrin::Task<std::optional<SelectorData>> GetPatternSelectorDataAsync(AdUnit unit,
                                                                        Tavrin::CancellationToken cancellation,
                                                                        std::optional<double> timeoutSeconds);
  Tavrin::Task<std::optional<SelectorData>> GetPatternSelectorDataAsync(AdUnit unit, std::string queueName,
                                                                        Tavrin::CancellationToken cancellation,
                                                                        std::optional<double> timeoutSeconds);

  bool CanShowAd(const AdFilterArgs& args);
  bool CanShowAd(const AdData& element) override;

  Tavrin::Task<bool> ExecuteClickAsync(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info);
  // A click on one app of a split creative, with its links filled in for each target.
  Tavrin::Task<bool> ExecuteClickAsync(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info, std::string appId,
                                       std::vector<std::string> eventEndpoints);
  // Started, not awaited.
  void ExecuteImpression(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info, bool doAdvanceQueue);
  void ExecuteImpression(std::shared_ptr<DisplayedAdInfo> info, std::vector<std::string> impressionEndpoints,
                         bool processUrls = true);

  AssetsDownloadManager& DownloadManager() override { return *assetsDownloadManager; }
  IWaterfallsSource* WaterfallsSource() const { return waterfallsSource.get(); }
  IAdFilter* AdFilter() const { return adFilter.get(); }
  MoreGamesController& MoreGames() { return *moreGamesController; }
  const std::string& CachedAdvertisingId() const { return cachedAdvertisingId; }
  std::shared_ptr<IAdvertisingIdService> AdvertisingIdService() const;
  const std::vector<std::shared_ptr<IImpressionTarget>>& ImpressionTargets() const { return impressionTargets; }

 private:
  Tavrin::Task<> WalkImpressionTargets(AdUnit unit, std::shared_ptr<DisplayedAdInfo> info);
  Tavrin::Task<> WalkImpressionTargets(std::shared_ptr<DisplayedAdInfo> info, std::vector<std::string> endpoints,
                                       bool processUrls);
  void DeinitializeControllers();

  std::shared_ptr<CrossPromoConfigNode> configNode;
  std::unique_ptr<EmbeddedSquareController> embeddedSquareController;
  std::unique_ptr<InterstitialController> interstitialController;
  std::unique_ptr<BannerController> bannerController;
  std::unique_ptr<RewardedController> rewardedController;
  std::unique_ptr<MoreGamesController> moreGamesController;
  std::unique_ptr<InteractiveIconsController> interactiveIconsController;
  std::shared_ptr<IWaterfallsSource> waterfallsSource;
  std::string cachedAdvertisingId;
  std::vector<std::shared_ptr<IImpressionTarget>> impressionTargets;
  SimplePriorityQueue<std::shared_ptr<IClickTarget>, std::int32_t> clickTargets;
  bool areQueuesPrepared = false;
  bool initialized = false;
  std::unique_ptr<IAdFilter> adFilter;
  std::shared_ptr<AssetsDownloadManager> assetsDownloadManager;
  std::function<std::shared_ptr<IAdvertisingIdService>()> advertising;
};

// The library's running service; null while none runs.
std::shared_ptr<CrossPromoService> CurrentCrossPromoService();
// The same for a step that cannot go on without it: throws while none runs.
std::shared_ptr<CrossPromoService> RunningCrossPromoService();

}  // namespace Ombrel::CrossPromo

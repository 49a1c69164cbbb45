// The business logic as the library starts it: a service that makes the three trackers, hands them the remote
// configuration and binds them to the facts they count (purchases, the install's conversion data, ad impressions), a
// service that tells the attribution service which ad, attribution and facade modules this build carries, and the
// tester overlay's section with the trackers' logs and test buttons.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/async/event.h"
#include "sdk/analytics/business_logic_tracking.h"
#include "sdk/core/core_service.h"
#include "sdk/store/in_app_purchases.h"

namespace Ombrel {

class IBusinessLogicService {
 public:
  virtual ~IBusinessLogicService() = default;

  virtual void TrackCustomAdImpression(const AdImpressionInfo& impression) = 0;
  virtual void TrackCustomPurchase(double revenue, std::string currency, std::string contentId) = 0;
  virtual IPurchaseDataSource* PurchaseStatus() = 0;
};

class BusinessLogicService final : public CoreService, public IBusinessLogicService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.BusinessLogic.BusinessLogicService";
  static constexpr std::string_view RewardedAdType = "rewarded";
  static constexpr std::string_view InterstitialAdType = "interstitial";
  static constexpr std::string_view BannerAdType = "banner";

  struct Host {
    Tavrin::Preferences* Preferences = nullptr;
    std::function<Tavrin::DateTime()> LocalTime;
    // Whether the display is a tablet's; a display that does not tell its density is none.
    bool IsTablet = false;
  };

  explicit BusinessLogicService(Host host);

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  void TrackCustomAdImpression(const AdImpressionInfo& impression) override;
  void TrackCustomPurchase(double revenue, std::string currency, std::string contentId) override;
  IPurchaseDataSource* PurchaseStatus() override { return iapRevenueTracking.get(); }

  // The store's reports, which the purchases service raises when there is one: a purchase that changed, and a
  // subscription that renewed.
  void OnPurchaseUpdated(const SdkPurchase& purchase);
  void OnSubscriptionRenewed(const SdkPurchase& purchase);
  // An impression that the ads service reports.
  void OnAdImpression(const AdImpressionInfo& impression);

  // The ads service's states of its ad units. A rewarded or interstitial ad counts one click a show; `provider` is the
  // type name of the unit's current provider, `crossPromotion` whether it is a cross-promotion one.
  void OnRewardedReady();
  void OnRewardedWillShow();
  void OnRewardedFinished(bool wasSuccess, const std::string& placement);
  void OnRewardedClicked(bool crossPromotion, const std::string& provider);
  void OnInterstitialWillShow();
  void OnInterstitialFinished(bool wasSuccess, const std::string& placement);
  void OnInterstitialClicked(bool crossPromotion, const std::string& provider);
  void OnBannerClicked(bool crossPromotion, const std::string& provider);

  // None before the start.
  AdImpressionTracking* AdImpressions() { return adImpressionTracking.get(); }
  IapRevenueTracking* Purchases() { return iapRevenueTracking.get(); }
  BasicAnalyticsTracking* BasicAnalytics() { return analyticsTracking.get(); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void ApplyConfiguration();
  // The ads service's impressions and its units' states, when the service is there.
  void BindAds();
  void TrackStorePurchase(const SdkPurchase& purchase);

  Host host;
  bool rewardedClickArmed = false;
  bool interstitialClickArmed = false;
  std::unique_ptr<IapRevenueTracking> iapRevenueTracking;
  std::unique_ptr<AdImpressionTracking> adImpressionTracking;
  std::unique_ptr<BasicAnalyticsTracking> analyticsTracking;
  std::shared_ptr<BusinessLogicConfigNode> configNode;
  std::optional<RemoteConfigValues> remoteConfig;
  std::shared_ptr<IInAppPurchasesService> inAppPurchasesService;
  Tavrin::Subscription remoteConfigUpdated;
  Tavrin::Subscription purchaseUpdated;
  Tavrin::Subscription subscriptionRenewed;
  Tavrin::Subscription conversionReceived;
  Tavrin::Subscription conversionFailed;
  Tavrin::Subscription inGameImpression;
  std::vector<Tavrin::Subscription> adsBindings;
};

// The additional data that tells the attribution service this build's ad, attribution and facade modules.
AttributionParameters BuildAdditionalData();

class AttributionLogicService final : public CoreService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.BusinessLogic.AttributionLogicService";

  std::string ServiceTypeName() const override { return std::string(ClassName); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override { attributionService.reset(); }

 private:
  std::shared_ptr<IAttributionService> attributionService;
};

// The tester section "Business Logic".
void FillBusinessLogic(IElementFactory& factory);

}  // namespace Ombrel

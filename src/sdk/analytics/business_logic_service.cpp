/*
 * Connects the purchase, ad, conversion and remote configuration events to three trackers, and
 * sends the attribution service a summary of the modules in the build. At the start the trackers
 * are made first, then the subscriptions, because several callbacks use a tracker without checking
 * it. Ad events pass through small handlers that hold one click flag for each full-screen kind,
 * while store purchases go both to the revenue tracker and to the attribution milestones. Remote
 * values are kept as a copy and handed to the three trackers together. The stop drops the
 * subscriptions but leaves the trackers in place. The tester section works on those same trackers.
 */
#include "sdk/analytics/business_logic_service.h"

#include <utility>

#include <fmt/format.h>

#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/gadsme.h"
#include "sdk/analytics/attribution_milestones.h"
#include "sdk/analytics/facebook.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/module_info.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

constexpr std::string_view ServiceName = "BusinessLogicService";

// A module that the build does not carry gives an empty version rather than an error.
std::string VersionOf(std::string_view module) {
  const auto& modules = CoreModuleInfo::Modules();
  const auto found = modules.find(std::string(module));
  return found == modules.end() ? std::string() : found->second.version;
}

// The full-screen ad kinds share their steps: a click counts once a showing, and only between its start and its end.
void FullscreenWillShow(bool& clickArmed, std::string_view step) {
  Log::InfoFormat("{0} :: {1}", ServiceName, step);
  clickArmed = true;
}

void FullscreenFinished(BasicAnalyticsTracking* tracking, bool& clickArmed, std::string_view step,
                        std::string_view adType, bool wasSuccess, const std::string& placement) {
  Log::InfoFormat("{0} :: {1}", ServiceName, step);
  // The flag is cleared before the tracker is checked, so a click reported after the end is
  // dropped in every case.
  clickArmed = false;
  if (!tracking) {
    return;
  }
  if (wasSuccess) {
    tracking->TrackAdDisplay(std::string(adType), placement);
  } else {
    tracking->TrackAdFail(std::string(adType), placement);
  }
}

void FullscreenClicked(BasicAnalyticsTracking* tracking, bool& clickArmed, std::string_view step, bool crossPromotion,
                       const std::string& provider) {
  // The exchange runs first and clears the flag even when there is no tracker. A second click in
  // the same showing finds it false and returns here.
  if (!std::exchange(clickArmed, false) || !tracking) {
    return;
  }
  tracking->TrackAdClick(crossPromotion);
  Log::InfoFormat("{0} :: {1} :: Current Provider Type => {2}", ServiceName, step, provider);
}

}  // namespace

BusinessLogicService::BusinessLogicService(Host given) : host(std::move(given)) {}

void BusinessLogicService::OnInitialize() {
  configNode = Core::Config()->GetConfigNode<BusinessLogicConfigNode>();
  const auto attribution = Core::GetService<IAttributionService>();
  // The services in here may be null when they are not registered, as the checks on attribution
  // below allow for.
  const BusinessLogicSinks sinks{
      .Firebase = Core::GetService<IFirebaseService>(),
      .Attribution = attribution,
      .Facebook = Core::GetService<IFacebookService>(),
      .Preferences = host.Preferences,
      .LocalTime = host.LocalTime,
      .OnMainThread = [](std::function<void()> work) { ThreadUtility::ExecuteOnMainThread(std::move(work)); }};
  // The three trackers must exist before the fetch below, since ApplyConfiguration dereferences
  // them unchecked and a callback may come at any time after the request.
  iapRevenueTracking = std::make_unique<IapRevenueTracking>(*configNode, sinks);
  adImpressionTracking = std::make_unique<AdImpressionTracking>(*configNode, sinks);
  analyticsTracking = std::make_unique<BasicAnalyticsTracking>(*configNode, sinks, host.IsTablet);

  const auto remote = Core::GetService<IFirebaseRemoteConfigService>();
  // When the import is off or the service is absent, ApplyConfiguration is not called and the
  // trackers keep the node that they are built with here.
  if (configNode->importFirebaseConfig && remote) {
    FirebaseRemoteConfig& fetcher = remote->Fetcher();
    // Success stores the values and applies them. Failure applies the node with whatever remote
    // values are already held, which is none unless an update came first.
    fetcher.FetchRemoteConfig(
        [this](const RemoteConfigValues& values) {
          remoteConfig = values;
          ApplyConfiguration();
        },
        [this] { ApplyConfiguration(); });
    remoteConfigUpdated = fetcher.RemoteConfigUpdated.Subscribe(
        [this](const RemoteConfigValues& values, const std::vector<std::string>&) {
          // The fetcher keeps one map current; an update after a failed fetch brings it all the same.
          remoteConfig = values;
          ApplyConfiguration();
        });
  }

  inAppPurchasesService = Core::GetService<IInAppPurchasesService>();
  if (inAppPurchasesService) {
    purchaseUpdated = inAppPurchasesService->PurchaseUpdated.Subscribe(
        [this](const SdkPurchase& purchase) { OnPurchaseUpdated(purchase); });
    subscriptionRenewed = inAppPurchasesService->SubscriptionRenewed.Subscribe(
        [this](const SdkPurchase& purchase) { OnSubscriptionRenewed(purchase); });
  }

  if (attribution) {
    // The conversion result may have come before this service started, so the present status is
    // reported first and the subscriptions below take what comes later. A status that is still
    // unspecified is reported as a failure with its own text.
    switch (attribution->ConversionDataStatus()) {
      case ConversionStatus::Failed:
        analyticsTracking->ConversionDataFail("Error conversion status have status failed.");
        break;
      case ConversionStatus::Received:
        analyticsTracking->ConversionDataReceived(attribution->ConversionData());
        break;
      case ConversionStatus::Unspecified:
        analyticsTracking->ConversionDataFail("Unexpected conversion status encountered.");
        break;
    }
    conversionReceived = attribution->ConversionDataReceived.Subscribe(
        [this](const Tavrin::JsonObject& data) { analyticsTracking->ConversionDataReceived(data); });
    conversionFailed = attribution->ConversionDataFailed.Subscribe(
        [this](const std::string& error) { analyticsTracking->ConversionDataFail(error); });
  }

  BindAds();

  if (const auto inGameAds = Core::GetService<GadsmeService>()) {
    inGameImpression = inGameAds->ImpressionReceived.Subscribe([this](const Tavrin::GadsmeImpression& impression) {
      // The mediation is named by the modules in the build, not by the impression: LevelPlay when
      // ironsource is present, otherwise AppLovinMax.
      const AdRevenueMediation mediation =
          CoreModuleInfo::HasKey("ironsource") ? AdRevenueMediation::LevelPlay : AdRevenueMediation::AppLovinMax;
      TrackCustomAdImpression(CustomAdImpressionInfo(mediation, impression.PlacementId, impression.NetRevenue, "gadsme",
                                                     "gadsme", "gadsme"));
    });
  }
}

// The callbacks capture this object, so the subscriptions have to end with the service. The
// trackers, the node and the last remote values stay, and a new start replaces the trackers.
void BusinessLogicService::OnDeinitialize() {
  remoteConfigUpdated.Reset();
  purchaseUpdated.Reset();
  subscriptionRenewed.Reset();
  conversionReceived.Reset();
  conversionFailed.Reset();
  inGameImpression.Reset();
  adsBindings.clear();
  inAppPurchasesService.reset();
}

void BusinessLogicService::BindAds() {
  const auto ads = Core::GetService<IAdvertisementsService>();
  if (!ads) {
    return;
  }
  // Bindings are only appended here and are cleared in OnDeinitialize. A second call without that
  // would count each impression and click twice.
  adsBindings.push_back(
      ads->AdImpression.Subscribe([this](const AdImpressionInfo& impression) { OnAdImpression(impression); }));
  // Hands a click the provider it went to, and whether that is a cross-promotion one.
  const auto followClicks = [this](const auto& controller,
                                   void (BusinessLogicService::*clicked)(bool, const std::string&)) {
    // The controller's own event holds this callback, so a strong pointer to the controller would
    // make a cycle and keep it alive. The member pointer selects the handler for the ad kind.
    adsBindings.push_back(controller->Clicked.Subscribe([this, clicked, weak = std::weak_ptr(controller)] {
      if (const auto alive = weak.lock()) {
        // The provider is asked for at the time of the click, because a unit's provider can
        // change. Without one, the click counts as no cross-promotion and the log shows "null".
        const auto provider = alive->CurrentProvider();
        const bool crossPromotion = std::dynamic_pointer_cast<ICrossPromoProvider>(provider) != nullptr;
        (this->*clicked)(crossPromotion, provider ? provider->ClassName() : std::string("null"));
      }
    }));
  };
  if (const auto interstitial = GetInterstitialController(*ads)) {
    adsBindings.push_back(interstitial->WillShow.Subscribe([this] { OnInterstitialWillShow(); }));
    adsBindings.push_back(
        interstitial->Finished.Subscribe([this](const std::shared_ptr<IInterstitialAdResult>& result) {
          // A null result counts as a failed showing with an empty placement.
          OnInterstitialFinished(result && result->WasSuccess, result ? result->Placement : std::string());
        }));
    followClicks(interstitial, &BusinessLogicService::OnInterstitialClicked);
  }
  if (const auto rewarded = GetRewardedController(*ads)) {
    adsBindings.push_back(rewarded->WillShow.Subscribe([this] { OnRewardedWillShow(); }));
    // Ready is followed for rewarded ads alone among the kinds bound here, so they are the ones
    // whose fills are tracked.
    adsBindings.push_back(rewarded->Ready.Subscribe([this] { OnRewardedReady(); }));
    adsBindings.push_back(rewarded->Finished.Subscribe([this](const std::shared_ptr<IRewardedAdResult>& result) {
      OnRewardedFinished(result && result->WasSuccess, result ? result->Placement : std::string());
    }));
    followClicks(rewarded, &BusinessLogicService::OnRewardedClicked);
  }
  if (const auto banner = GetBannerController(*ads)) {
    followClicks(banner, &BusinessLogicService::OnBannerClicked);
  }
}

void BusinessLogicService::ApplyConfiguration() {
  // A null pointer tells the trackers that there are no remote values, which differs from an empty
  // map. It points into the member, so a tracker must not be assumed to own what it is given.
  const RemoteConfigValues* values = remoteConfig ? &*remoteConfig : nullptr;
  iapRevenueTracking->SetConfiguration(*configNode, values);
  adImpressionTracking->SetConfiguration(*configNode, values);
  analyticsTracking->SetConfiguration(*configNode, values);
}

void BusinessLogicService::TrackCustomAdImpression(const AdImpressionInfo& impression) {
  // Other code may call this through the interface before the start, when there is no tracker yet.
  if (adImpressionTracking) {
    adImpressionTracking->TrackAdImpression(impression);
  }
}

void BusinessLogicService::OnAdImpression(const AdImpressionInfo& impression) {
  TrackCustomAdImpression(impression);
}

void BusinessLogicService::OnRewardedReady() {
  if (analyticsTracking) {
    analyticsTracking->TrackAdFill(std::string(RewardedAdType));
  }
}

void BusinessLogicService::OnRewardedWillShow() {
  FullscreenWillShow(rewardedClickArmed, "RewardedWillShow");
}

void BusinessLogicService::OnRewardedFinished(bool wasSuccess, const std::string& placement) {
  // Passes the flag by reference, so the shared step disarms the rewarded flag and leaves the
  // interstitial one alone.
  FullscreenFinished(analyticsTracking.get(), rewardedClickArmed, "RewardedFinished", RewardedAdType, wasSuccess,
                     placement);
}

void BusinessLogicService::OnRewardedClicked(bool crossPromotion, const std::string& provider) {
  FullscreenClicked(analyticsTracking.get(), rewardedClickArmed, "RewardedClicked", crossPromotion, provider);
}

void BusinessLogicService::OnInterstitialWillShow() {
  FullscreenWillShow(interstitialClickArmed, "InterstitialWillShow");
}

void BusinessLogicService::OnInterstitialFinished(bool wasSuccess, const std::string& placement) {
  FullscreenFinished(analyticsTracking.get(), interstitialClickArmed, "InterstitialFinished", InterstitialAdType,
                     wasSuccess, placement);
}

void BusinessLogicService::OnInterstitialClicked(bool crossPromotion, const std::string& provider) {
  FullscreenClicked(analyticsTracking.get(), interstitialClickArmed, "InterstitialClicked", crossPromotion, provider);
}

void BusinessLogicService::OnBannerClicked(bool crossPromotion, const std::string& provider) {
  // A banner has no showing with a start and an end, so there is no flag to arm and each click
  // counts.
  if (!analyticsTracking) {
    return;
  }
  analyticsTracking->TrackAdClick(crossPromotion);
  Log::InfoFormat("{0} :: {1} :: Current Provider Type => {2}", ServiceName, "BannerClicked", provider);
}

void BusinessLogicService::TrackCustomPurchase(double revenue, std::string currency, std::string contentId) {
  // A custom purchase goes to the revenue tracker alone. Unlike a store purchase, it is not passed
  // on to the attribution milestones from here.
  if (iapRevenueTracking) {
    iapRevenueTracking->TrackCustomPurchase(revenue, currency, contentId);
  }
}

void BusinessLogicService::OnPurchaseUpdated(const SdkPurchase& purchase) {
  // Restored purchases and those that did not succeed add no revenue. Subscriptions are left to
  // OnSubscriptionRenewed, so one purchase report cannot be counted by both handlers.
  if (purchase.Restored || purchase.State != PurchaseState::Succeeded || purchase.Type == ProductType::Subscription) {
    return;
  }
  Log::InfoFormat("{0} :: {1} :: PurchaseUpdated {2}, BaseCost => {3}", ServiceName, "PurchaseUpdated",
                  purchase.ProductId, purchase.BaseCost);
  TrackStorePurchase(purchase);
}

void BusinessLogicService::OnSubscriptionRenewed(const SdkPurchase& purchase) {
  // This is the counterpart of the filter in OnPurchaseUpdated: it lets only subscriptions
  // through, and only in the succeeded state.
  if (purchase.State != PurchaseState::Succeeded || purchase.Type != ProductType::Subscription) {
    return;
  }
  Log::InfoFormat("{0} :: {1} :: SubscriptionUpdated {2}, BaseCost => {3}", ServiceName, "SubscriptionUpdated",
                  purchase.ProductId, purchase.BaseCost);
  TrackStorePurchase(purchase);
}

void BusinessLogicService::TrackStorePurchase(const SdkPurchase& purchase) {
  // Without a tracker the milestones are skipped too, so the two counts stay in step.
  if (!iapRevenueTracking) {
    return;
  }
  iapRevenueTracking->TrackPurchase(purchase.BaseCost);
  // The attribution milestones count the same purchases.
  if (const auto milestones = Core::GetService<AppsFlyerAnalyticsService>()) {
    milestones->PurchaseSucceeded(purchase.BaseCost);
  }
}

AttributionParameters BuildAdditionalData() {
  AttributionParameters data;
  const bool ironSource = CoreModuleInfo::HasKey("ironsource");
  // An exception is logged and ends the filling, but the entries set before it are still returned
  // and sent.
  try {
    // ironsource wins when both ad modules are present, and the value is empty when neither is.
    data["ads"] = ironSource                               ? VersionOf("ironsource")
                  : CoreModuleInfo::HasKey("applovin_max") ? VersionOf("applovin_max")
                                                           : std::string();
    data["af"] = VersionOf("appsflyer_sdk");
    // The short mark follows ironsource alone, so a build with neither ad module is also marked
    // "AL". A facade at version 3.4 with ironsource gives "3.4 IS"; with neither module the text
    // is "- AL".
    const std::string mediation = ironSource ? "IS" : "AL";
    const std::string marvik =
        CoreModuleInfo::HasKey("marvik_facade") ? VersionOf("marvik_facade") + " " + mediation : "- " + mediation;
    Log::InfoFormat("{0} :: {1} :: marvik :: {2}", "AttributionLogicService", "SendAdditionalData", marvik);
    data["marvik"] = marvik;
  } catch (const std::exception& error) {
    Log::ErrorFormat("{0} :: {1} :: Error while sending AppsFlyer Additional Metadata.\n{2}\n{3}",
                     "AttributionLogicService", "SendAdditionalData", error.what(), "");
  }
  return data;
}

void AttributionLogicService::OnInitialize() {
  attributionService = Core::GetService<IAttributionService>();
  // Without an attribution service nobody would receive the data, so it is not built at all.
  if (!attributionService) {
    return;
  }
  Log::InfoFormat("{0} :: {1}", "AttributionLogicService", "SendAdditionalData");
  attributionService->SetAdditionalData(BuildAdditionalData());
}

void FillBusinessLogic(IElementFactory& factory) {
  const auto service = Core::GetService<BusinessLogicService>();
  // Before the start there are no trackers, and the section then stays empty. The three trackers
  // are made together, so checking one covers the others.
  if (!service || !service->AdImpressions()) {
    return;
  }
  factory.Add(service->AdImpressions()->History().GetVisualElement(factory));
  factory.Add(service->BasicAnalytics()->History().GetVisualElement(factory));
  factory.Add(service->Purchases()->History().GetVisualElement(factory));
  // The buttons hold the service weakly: the library may stop while the overlay shows them.
  const std::weak_ptr<BusinessLogicService> held = service;
  const auto with = [held](std::function<void(BusinessLogicService&)> action) {
    return [held, action = std::move(action)] {
      // The lock keeps the service alive for the length of the action, and a button pressed after
      // its destruction does nothing.
      if (const auto running = held.lock(); running && running->AdImpressions()) {
        action(*running);
      }
    };
  };
  AddButton(
      factory, "Track Ad Impression", with([](BusinessLogicService& running) {
        // The test goes through the same tracker as real impressions, so its 0.1 is handled like
        // real revenue and not merely displayed.
        running.AdImpressions()->TrackAdImpression(CustomAdImpressionInfo(
            AdRevenueMediation::Custom, "TesterGUI", static_cast<double>(0.1F), "TesterGUI", "TesterGUI", "TesterGUI"));
      }));
  AddButton(factory, "Track Dummy Ad Fill",
            with([](BusinessLogicService& running) { running.BasicAnalytics()->TrackAdFill("dummy_ad"); }));
  AddButton(factory, "Track Dummy Ad Display", with([](BusinessLogicService& running) {
              running.BasicAnalytics()->TrackAdDisplay("dummy_ad", "dummy_placement");
            }));
  AddButton(factory, "Track Dummy Ad Fail", with([](BusinessLogicService& running) {
              running.BasicAnalytics()->TrackAdFail("dummy_ad", "dummy_placement");
            }));
  const auto additional = factory.GetFactory(AddSubFoldout(factory, "Additional Data"));
  // This builds the data afresh for display and sends nothing, although the builder writes its
  // "SendAdditionalData" log line here as well.
  for (const auto& [key, value] : BuildAdditionalData()) {
    AddCopiableValue(*additional, key, value);
  }
}

}  // namespace Ombrel

// Cross-promotion as a source of ads for the ads service: one provider each for banners, interstitials, rewarded ads
// and the More Games page. A provider turns the service's prepare, show and tracking calls into calls on the
// cross-promotion service, and the events of the ad it shows into the ads service's states and result. The More Games
// page is a kind of result of its own, with its unit controller.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "base/async/cancellation.h"
#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/types/fixed_text.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/ad_results.h"
#include "sdk/ads/ad_unit_controller.h"
#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel {

using IMoreGamesAdResult =
    AdResultOfUnit<"IMoreGamesAdResult", "Ombrel.CrossPromo.AdvertisementsProvider.MoreGames.IMoreGamesAdResult",
                   "MoreGames">;
using MoreGamesResult = AdResultOf<IMoreGamesAdResult, "MoreGamesResult">;

class ICrossPromoMoreGamesController {
 public:
  virtual ~ICrossPromoMoreGamesController() = default;
};

}  // namespace Ombrel

namespace Ombrel::CrossPromo {

template <AdResultKind T>
class CrossPromoProviderBase : public StateEventBase,
                               public IAdUnitProvider<T>,
                               public ICrossPromoProvider,
                               public Tavrin::Lifetime {
 public:
  static constexpr std::int32_t RetryDelayMs = 500;

  ~CrossPromoProviderBase() override {
    Unsubscribe();
    EndLifetime();
  }

  std::shared_ptr<T> CurrentResult() override {
    if (!currentResult) {
      Log::Info(fmt::format("[{}] Creating result", ClassName()));
      currentResult = CreateResult(currentPlacement);
    }
    return currentResult;
  }
  void Initialize() override {}
  void Deinitialize() override {}
  void Prepare(std::string placement) override;
  void Show(std::string placement) override;
  bool IsReady() const override;
  double ExpectedRevenue() const override { return 0; }
  void AddTrackingParameter(std::string key, std::string value) override {
    trackingParams.insert_or_assign(std::move(key), std::move(value));
  }

  virtual AdUnit Unit() const = 0;
  virtual std::shared_ptr<T> CreateResult(const std::string& placement) const = 0;
  // Whether a wait for an ad runs.
  bool IsWaiting() const { return waitTask && !waitTask->IsDone(); }
  // Shared by every provider of the result type; the first prepare sets it.
  static bool& DownloadStarted() {
    static bool started = false;
    return started;
  }

 protected:
  virtual void OnHiddenHandler();
  virtual void OnAdShownHandler();
  // False when no ad was handed out.
  bool GetAndSubscribeAd();
  void Unsubscribe() { adSubscriptions.clear(); }

  std::shared_ptr<IAd> currentAd;
  std::string currentPlacement;

 private:
  void OnFailedToShowHandler();
  void OnClickedHandler();
  Tavrin::Task<> StartWaitTask();
  Tavrin::Task<> WaitForAdReady(Tavrin::CancellationToken cancelled);

  std::map<std::string, std::string> trackingParams;
  std::shared_ptr<T> currentResult;
  std::optional<Tavrin::Task<>> waitTask;
  std::optional<Tavrin::CancellationSource> token;
  std::vector<Tavrin::Subscription> adSubscriptions;
};

// The provider of one kind of unit, under its class's name, making results of the class `Made`.
template <AdResultKind T, typename Made, AdUnit Kind, Tavrin::FixedText Name>
class CrossPromoProviderOf : public CrossPromoProviderBase<T> {
 public:
  std::string ClassName() const override { return std::string(Name.View()); }
  AdUnit Unit() const override { return Kind; }
  std::shared_ptr<T> CreateResult(const std::string& placement) const override {
    return std::make_shared<Made>(placement);
  }
};

class CrossPromoBannerProvider final
    : public CrossPromoProviderOf<IBannerAdResult, BannerAdResult, AdUnit::Banner, "CrossPromoBannerProvider">,
      public IHideableAdProvider,
      public IDestroyableAdProvider {
 public:
  // Shows at once, without waiting for the ad's own report.
  void Show(std::string placement) override;
  // A hide asked for while the banner comes up is carried out once it shows.
  void Hide() override;
  void Destroy() override;

 protected:
  void OnAdShownHandler() override;

 private:
  bool hideRequested = false;
};

using CrossPromoInterstitialProvider = CrossPromoProviderOf<IInterstitialAdResult, InterstitialAdResult,
                                                            AdUnit::Interstitial, "CrossPromoInterstitialProvider">;

class CrossPromoRewardedProvider final
    : public CrossPromoProviderOf<IRewardedAdResult, RewardedAdResult, AdUnit::Rewarded, "CrossPromoRewardedProvider"> {
 protected:
  // The result tells whether the page granted its reward.
  void OnHiddenHandler() override;
};

using CrossPromoMoreGamesProvider =
    CrossPromoProviderOf<IMoreGamesAdResult, MoreGamesResult, AdUnit::MoreGames, "CrossPromoMoreGamesProvider">;

// The ads service's unit of the More Games page: it steps aside while another full-screen ad shows, and shows the
// page again once that ad has gone.
class MoreGamesAdController final : public AdUnitController<IMoreGamesAdResult>,
                                    public ICrossPromoMoreGamesController,
                                    public IAdEventHandler<FullscreenAdShownEvent>,
                                    public IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  std::string ClassName() const override { return "MoreGamesController"; }
  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override;
  void OnAdEvent(const FullscreenAdHiddenEvent& adEvent) override;

 protected:
  std::shared_ptr<IMoreGamesAdResult> GetDefaultResult() override {
    return std::make_shared<MoreGamesResult>(currentPlacement);
  }

 private:
  bool wasShown = false;
};

// The ads service's More Games unit, when it is the cross-promotion one.
std::shared_ptr<ICrossPromoMoreGamesController> GetCrossPromoMoreGamesController(IAdvertisementsService& service);

// Adds the cross-promotion providers to the ads service's lists by result type, after those already there, and the
// More Games kind with its controller, as "CrossPromoMoreGames".
void AddCrossPromoAdProviders(AdvertisementsRegistry& registry);

template <AdResultKind T>
bool CrossPromoProviderBase<T>::IsReady() const {
  const auto service = CurrentCrossPromoService();
  if (!service) {
    Log::Error("[Advertisements:CrossPromoProvider] No Cross-Promotion service found.");
    return false;
  }
  return currentPlacement.empty() ? service->IsAdAvailable(Unit()) : service->IsAdAvailable(Unit(), currentPlacement);
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::Prepare(std::string placement) {
  const auto service = CurrentCrossPromoService();
  if (!service) {
    Log::Error("[" + ClassName() + ":Prepare] No cross promo service sound, aborting");
    return;
  }
  if (!DownloadStarted()) {
    DownloadStarted() = true;
    service->PrepareQueues();
  }
  if (State() == AdState::PreInitialization) {
    SetState(AdState::Preparing);
  }
  Log::Info("[" + ClassName() + ":Prepare] placement : " + placement);
  if (!currentPlacement.empty() && currentPlacement != placement) {
    Log::Info(fmt::format("[{}:{}] CrossPromo Placement changed", ClassName(), "Prepare"));
  }
  currentPlacement = placement;
  if (IsReady()) {
    SetState(GetAndSubscribeAd() ? AdState::Ready : AdState::PrepareFailed);
    return;
  }
  if (!token) {
    token.emplace();
    Core::Deinitialized().Subscribe(*this, [this] { token->Cancel(); });
    if (const auto host = Core::FrameHost()) {
      host->ApplicationQuit.Subscribe(*this, [this] { token->Cancel(); });
    }
  }
  if (!waitTask || waitTask->IsDone()) {
    waitTask.emplace(StartWaitTask());
  } else {
    Log::Info("[" + ClassName() + ":" + ClassName() + ":Prepare] Wait for Ad task was not null (still waiting).");
  }
}

template <AdResultKind T>
Tavrin::Task<> CrossPromoProviderBase<T>::StartWaitTask() {
  Log::Info("[" + ClassName() + ":" + ClassName() + ":StartWaitTask] Starting task.");
  try {
    co_await WaitForAdReady(token->Token());
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[{}:{}] exception: {}", ClassName(), "StartWaitTask", error.what()));
  }
}

template <AdResultKind T>
Tavrin::Task<> CrossPromoProviderBase<T>::WaitForAdReady(Tavrin::CancellationToken cancelled) {
  // Each wait ends early when the library stops or the application quits; the provider's own end cancels it too, and
  // so does the frame loop's.
  while (!Core::IsInitialized()) {
    co_await Tavrin::WithCancellation(WaitRealtime(0.02), cancelled);
  }
  Log::Info(fmt::format("[{}:{}] Starting wait for ad, state is {}, isReady={}", ClassName(), "WaitForAdReady",
                        AdStateName(State()), IsReady() ? "True" : "False"));
  SetState(AdState::Preparing);
  int passes = 0;
  while (!IsReady() && !cancelled.IsCancelled()) {
    ++passes;
    if (passes == 2 || passes == 4) {
      Log::Info("[" + ClassName() + ":WaitForAdReady] Waiting for ad.");
    }
    co_await Tavrin::WithCancellation(WaitRealtime(RetryDelayMs / 1000.0), cancelled);
  }
  if (cancelled.IsCancelled()) {
    co_return;
  }
  if (GetAndSubscribeAd()) {
    Log::Info(fmt::format("[{}:{}] WaitForAdReady completed, ad is ready. isReady= {}", ClassName(), ClassName(),
                          IsReady() ? "True" : "False"));
    SetState(AdState::Ready);
  } else {
    SetState(AdState::PrepareFailed);
  }
}

template <AdResultKind T>
bool CrossPromoProviderBase<T>::GetAndSubscribeAd() {
  Unsubscribe();
  const auto service = CurrentCrossPromoService();
  currentAd = service ? service->GetAd(Unit(), currentPlacement) : nullptr;
  Log::Info(
      fmt::format("[{}] Getting and subscribing ad. New ad exists ? {}", ClassName(), currentAd ? "True" : "False"));
  if (currentAd) {
    adSubscriptions.push_back(currentAd->Shown.Subscribe([this] { OnAdShownHandler(); }));
    adSubscriptions.push_back(currentAd->ShowFailed.Subscribe([this] { OnFailedToShowHandler(); }));
    adSubscriptions.push_back(currentAd->Clicked.Subscribe([this] { OnClickedHandler(); }));
    adSubscriptions.push_back(currentAd->Hidden.Subscribe([this] { OnHiddenHandler(); }));
  }
  return currentAd != nullptr;
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::Show(std::string placement) {
  if (!currentPlacement.empty() && currentPlacement != placement) {
    Log::Info(fmt::format("[{}:{}] CrossPromo Placement changed : was {} new {}", ClassName(), "Show", currentPlacement,
                          placement));
  }
  currentPlacement = placement;
  Log::Info(fmt::format("[{}:{}] CrossPromo showing ad", ClassName(), "Show"));
  currentResult = nullptr;
  GetAndSubscribeAd();
  if (!placement.empty()) {
    CurrentResult()->Placement = placement;
  }
  if (!currentAd) {
    Log::Error("[" + ClassName() + ":" + ClassName() + ":Show] No ad to show");
    SetState(AdState::ShowFailed);
    return;
  }
  SetState(AdState::WillShow);
  for (const auto& [key, value] : trackingParams) {
    currentAd->AddTrackingParam(key, value);
  }
  trackingParams.clear();
  currentAd->Show();
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::OnAdShownHandler() {
  CurrentResult()->WasSuccess = true;
  Log::Info("[" + ClassName() + ":" + ClassName() + ":OnAdShownHandler] ");
  SetState(AdState::Showing);
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::OnFailedToShowHandler() {
  Log::Info("[" + ClassName() + ":" + ClassName() + ":OnFailedToShowHandler] ");
  const auto result = CurrentResult();
  result->WasSuccess = false;
  result->ErrorDescription = "[" + ClassName() + "] Failed to show Ad";
  Unsubscribe();
  SetState(AdState::ShowFailed);
  currentResult = nullptr;
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::OnClickedHandler() {
  CurrentResult()->WasClicked = true;
  SetState(AdState::Clicked);
}

template <AdResultKind T>
void CrossPromoProviderBase<T>::OnHiddenHandler() {
  CurrentResult()->WasSuccess = true;
  Unsubscribe();
  currentAd = nullptr;
  SetState(AdState::Finished);
}

}  // namespace Ombrel::CrossPromo

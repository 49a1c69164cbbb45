// The three unit controllers the game drives. The interstitial and rewarded ones add a default result and tell the
// other units when their fullscreen ad shows and goes. The banner stays on screen and is replaced on a refresh loop,
// each cycle choosing, preparing and showing one provider and hiding the others; it steps aside while a fullscreen ad
// shows, and may while the application has no focus.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/async/cancellation.h"
#include "base/async/event.h"
#include "base/async/task.h"
#include "sdk/ads/ad_unit_controller.h"

namespace Ombrel {

// Raises the fullscreen events around its own show.
template <AdResultKind T, typename Result>
class FullscreenAdController : public AdUnitController<T> {
 public:
  FullscreenAdController() {
    this->WillShow.Subscribe(*this, [] {
      if (auto* service = AdvertisementsExtensions::Service()) {
        service->template RaiseEvent<FullscreenAdShownEvent>();
      }
    });
    this->Finished.Subscribe(*this, [](const std::shared_ptr<T>&) {
      if (auto* service = AdvertisementsExtensions::Service()) {
        service->template RaiseEvent<FullscreenAdHiddenEvent>();
      }
    });
  }

 protected:
  std::shared_ptr<T> GetDefaultResult() override { return std::make_shared<Result>(this->currentPlacement); }
};

class InterstitialController final : public FullscreenAdController<IInterstitialAdResult, InterstitialAdResult> {
 public:
  static constexpr std::string_view FullClassName = "Ombrel.Advertisements.InterstitialController";
  std::string ClassName() const override { return "InterstitialController"; }
};

class RewardedController final : public FullscreenAdController<IRewardedAdResult, RewardedAdResult> {
 public:
  static constexpr std::string_view FullClassName = "Ombrel.Advertisements.Rewarded.RewardedController";
  std::string ClassName() const override { return "RewardedController"; }
};

class BannerController final : public AdUnitController<IBannerAdResult>,
                               public IBannerController,
                               public IAdEventHandler<FullscreenAdShownEvent>,
                               public IAdEventHandler<FullscreenAdHiddenEvent> {
 public:
  static constexpr std::string_view FullClassName = "Ombrel.Advertisements.Banners.BannerController";
  static constexpr std::string_view Preamble = "[Advertisements:BannerController]";

  BannerController();
  ~BannerController() override;

  std::string ClassName() const override { return "BannerController"; }

  using AdUnitController<IBannerAdResult>::Prepare;
  using AdUnitController<IBannerAdResult>::Show;
  // A banner is prepared in each refresh cycle: a request only records the placement.
  void Prepare(std::string placement) override;
  void Hide() override;
  void Destroy() override;

  void OnAdEvent(const FullscreenAdShownEvent& adEvent) override;
  void OnAdEvent(const FullscreenAdHiddenEvent& adEvent) override;

  // Whether the game wants a banner, whether a fullscreen ad holds it back.
  bool WasBannerShown() const { return wasBannerShown; }
  bool IsFullscreenAdShown() const { return isFullscrenAdShown; }
  std::int32_t RefreshTimeMs() const { return refreshTime; }

 protected:
  std::shared_ptr<IBannerAdResult> GetDefaultResult() override {
    return std::make_shared<BannerAdResult>(currentPlacement);
  }
  void ShowInternal(std::string placement) override;
  void HandleFinish(std::shared_ptr<IBannerAdResult> result) override;

 private:
  Tavrin::Task<> SwapTimer(std::string placement, Tavrin::CancellationToken token);
  Tavrin::Task<> ShowBannerAsync(std::string placement, Tavrin::CancellationToken token);
  void HideOthers(const Provider& shown);
  void OnFocus(bool focused);
  void SubscribeToHost();
  void CancelAndUnsubscribe();

  std::int32_t refreshTime = 25000;
  bool destroyBannersOnFocusLost = false;
  bool wasBannerShown = false;
  bool isFullscrenAdShown = false;
  std::optional<Tavrin::CancellationSource> cts;
  // The banner's own relay of the showing states, one on each provider that was current, kept after a finish.
  std::map<const IAdUnitProvider<IBannerAdResult>*, Tavrin::Subscription> relays;
  Tavrin::Subscription quitSubscription;
  Tavrin::Subscription focusSubscription;
  Tavrin::Subscription coreInitialized;
  Tavrin::Subscription coreDeinitialized;
};

}  // namespace Ombrel

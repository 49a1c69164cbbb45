/*
 * Adds to the shared provider flow what banners, rewarded ads and the More Games page do
 * differently, and registers them all with the ads service. The overrides lean on the base
 * handlers, which set the state and result and may drop the current ad, so their order around the
 * base call matters.
 */
#include "sdk/cross_promo/ad_providers.h"

#include "sdk/ads/advertisements_service.h"

namespace Ombrel::CrossPromo {

void CrossPromoBannerProvider::Show(std::string placement) {
  CrossPromoProviderBase::Show(std::move(placement));
  // Without an ad the base call has already set the failure, which must not be overwritten with
  // success.
  if (State() == AdState::ShowFailed && !currentAd) {
    return;
  }
  CurrentResult()->WasSuccess = true;
  hideRequested = false;
  SetState(AdState::Showing);
}

void CrossPromoBannerProvider::OnAdShownHandler() {
  CrossPromoProviderBase::OnAdShownHandler();
  // Repeats a hide that came after Show but before the ad reported itself shown; the next Show
  // clears the request.
  if (hideRequested) {
    Hide();
  }
}

void CrossPromoBannerProvider::Hide() {
  Log::Info(fmt::format("[{}] Hiding banner (current ad exists? {})", ClassName(), currentAd ? "True" : "False"));
  if (currentAd) {
    currentAd->Hide();
  }
  hideRequested = true;
}

void CrossPromoBannerProvider::Destroy() {
  Log::Info(fmt::format("[{}] Destroying banner (current ad exists? {})", ClassName(), currentAd ? "True" : "False"));
  if (currentAd) {
    currentAd->Destroy();
  }
}

void CrossPromoRewardedProvider::OnHiddenHandler() {
  // Must come before the base handler, which lets go of the ad and announces Finished; by then the
  // result has to hold the reward.
  if (const auto rewarded = std::dynamic_pointer_cast<Rewarded>(currentAd)) {
    CurrentResult()->WasRewarded = rewarded->GrantReward();
  }
  CrossPromoProviderBase::OnHiddenHandler();
}

void MoreGamesAdController::OnAdEvent(const FullscreenAdShownEvent&) {
  // Remembers whether the page was up, so that the hidden event brings back only a page that was
  // interrupted.
  wasShown = State() == AdState::Showing;
  if (!wasShown) {
    return;
  }
  // The More Games provider cannot hide; a provider that can steps aside here.
  if (auto* hideable = dynamic_cast<IHideableAdProvider*>(CurrentProvider().get())) {
    hideable->Hide();
  }
}

void MoreGamesAdController::OnAdEvent(const FullscreenAdHiddenEvent&) {
  if (wasShown) {
    Show(currentPlacement);
  }
}

std::shared_ptr<ICrossPromoMoreGamesController> GetCrossPromoMoreGamesController(IAdvertisementsService& service) {
  // Null when the registered controller is of another type.
  return std::dynamic_pointer_cast<ICrossPromoMoreGamesController>(service.GetAdUnitController<IMoreGamesAdResult>());
}

void AddCrossPromoAdProviders(AdvertisementsRegistry& registry) {
  // The names match what each provider's ClassName returns.
  registry.AddProvider<IBannerAdResult, CrossPromoBannerProvider>("CrossPromoBannerProvider");
  registry.AddProvider<IInterstitialAdResult, CrossPromoInterstitialProvider>("CrossPromoInterstitialProvider");
  registry.AddProvider<IRewardedAdResult, CrossPromoRewardedProvider>("CrossPromoRewardedProvider");
  registry.AddController<IMoreGamesAdResult, MoreGamesAdController>("CrossPromoMoreGames");
  registry.AddProvider<IMoreGamesAdResult, CrossPromoMoreGamesProvider>("CrossPromoMoreGamesProvider");
}

}  // namespace Ombrel::CrossPromo

#include "sdk/ads/shipped_advertisements.h"

#include "sdk/ads/ad_controllers.h"
#include "sdk/ads/first_ready_selector.h"
#include "sdk/cross_promo/ad_providers.h"
#include "sdk/services.h"

namespace Ombrel {

AdvertisementsRegistry ShippedAdvertisements(const SdkPlatforms& /*platforms*/) {
  AdvertisementsRegistry registry;
  // The kinds in the program's order. App-open ads have no controller, so they are no unit.
  registry.AddController<IBannerAdResult, BannerController>(std::string(BannerController::FullClassName));
  registry.AddController<IInterstitialAdResult, InterstitialController>(
      std::string(InterstitialController::FullClassName));
  registry.AddController<IRewardedAdResult, RewardedController>(std::string(RewardedController::FullClassName));
  registry.AddKind<IAppOpenAdResult>();
  // The selector every unit falls back on.
  const std::string fallback(FirstReadySelector<IBannerAdResult>::StoredName);
  registry.AddSelector<IBannerAdResult, FirstReadySelector<IBannerAdResult>>(fallback);
  registry.AddSelector<IInterstitialAdResult, FirstReadySelector<IInterstitialAdResult>>(fallback);
  registry.AddSelector<IRewardedAdResult, FirstReadySelector<IRewardedAdResult>>(fallback);
  // Cross-promotion's units, and its More Games kind with the fallback selector. No queue ships, so none of them is
  // ever ready: a prepare waits and a show fails at once.
  CrossPromo::AddCrossPromoAdProviders(registry);
  registry.AddSelector<IMoreGamesAdResult, FirstReadySelector<IMoreGamesAdResult>>(fallback);
  return registry;
}

}  // namespace Ombrel

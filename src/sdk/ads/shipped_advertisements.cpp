#include "sdk/ads/shipped_advertisements.h"

#include "sdk/ads/ad_controllers.h"
#include "sdk/ads/applovin_max_providers.h"
#include "sdk/ads/cross_promo_selectors.h"
#include "sdk/ads/first_ready_selector.h"
#include "sdk/ads/marvik_selector.h"
#include "sdk/core/services.h"
#include "sdk/cross_promo/ad_providers.h"

namespace Ombrel {

namespace {

// Every selector class for a kind, under its stored name. The fallback comes first.
template <AdResultKind T>
void AddSelectors(AdvertisementsRegistry& registry) {
  registry.AddSelector<T, FirstReadySelector<T>>(std::string(FirstReadySelector<T>::StoredName));
  registry.AddSelector<T, CrossPromoFirstSelector<T>>(std::string(CrossPromoFirstSelector<T>::StoredName));
  registry.AddSelector<T, CrossPromoLastSelector<T>>(std::string(CrossPromoLastSelector<T>::StoredName));
  registry.AddSelector<T, MarvikSelector<T>>(std::string(MarvikSelector<T>::StoredName));
}

}  // namespace

AdvertisementsRegistry ShippedAdvertisements(const SdkPlatforms& /*platforms*/) {
  AdvertisementsRegistry registry;
  // The kinds in the program's order. App-open ads have no controller, so they are no unit.
  registry.AddController<IBannerAdResult, BannerController>(std::string(BannerController::FullClassName));
  registry.AddController<IInterstitialAdResult, InterstitialController>(
      std::string(InterstitialController::FullClassName));
  registry.AddController<IRewardedAdResult, RewardedController>(std::string(RewardedController::FullClassName));
  registry.AddKind<IAppOpenAdResult>();
  AddSelectors<IBannerAdResult>(registry);
  AddSelectors<IInterstitialAdResult>(registry);
  AddSelectors<IRewardedAdResult>(registry);
  // The mediation, over the SDK that the library was started with (`MaxSdk::Use`); the desktop's finds no ad, so a
  // show there fails at once.
  AddAlMaxProviders(registry);
  // Cross-promotion's units, and its More Games kind with the fallback selector. No queue ships, so none of them is
  // ever ready: a prepare waits and a show fails at once.
  CrossPromo::AddCrossPromoAdProviders(registry);
  registry.AddSelector<IMoreGamesAdResult, FirstReadySelector<IMoreGamesAdResult>>(
      std::string(FirstReadySelector<IMoreGamesAdResult>::StoredName));
  return registry;
}

}  // namespace Ombrel

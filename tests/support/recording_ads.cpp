/*
 * Builds an advertisements service whose registry holds the real controllers, the scripted
 * providers and a plain in-order selector, starts it over the test's frame loop and binds the
 * Marvik facade to it. Everything is registered before the service starts, because the registry is
 * moved into its host. The logger and the facade are shared by the whole program, so two of these
 * objects should not live at once. The destructor unbinds the facade and then stops the service.
 */
#include "support/recording_ads.h"

#include "sdk/ads/marvik.h"
#include "sdk/core/log.h"

namespace Tavrin::Testing {

using namespace Ombrel;

RecordingAds::RecordingAds(FrameLoop& loop, RecordingAdsOptions options,
                           std::shared_ptr<AdvertisementsConfigNode> configuration) {
  // The service logs as it starts; a test's library has no shipped configuration for its logger to read, so the
  // logger takes its built-in outputs alone.
  Log::Reset();
  Log::UseLoaders({BuiltInLoader()});
  // Set before the service starts, so that a prepare made during start-up already meets the
  // scripted fill.
  rewarded->Fill = options.RewardedFill;
  AdvertisementsRegistry registry;
  registry.AddController<IBannerAdResult, BannerController>(std::string(BannerController::FullClassName));
  registry.AddController<IInterstitialAdResult, InterstitialController>(
      std::string(InterstitialController::FullClassName));
  // The name is qualified because inside this class a bare RewardedController means the member
  // function.
  registry.AddController<IRewardedAdResult, Ombrel::RewardedController>(
      std::string(Ombrel::RewardedController::FullClassName));
  if (options.Banner) {
    // The factory returns the same shared provider each time, so the counts a test reads are those
    // of the provider the service uses.
    registry.AddProvider<IBannerAdResult>("RecordingBanner", false, [provider = banner] { return provider; });
  }
  if (options.Interstitial) {
    registry.AddProvider<IInterstitialAdResult>("RecordingInterstitial", false,
                                                [provider = interstitial] { return provider; });
  }
  if (options.Rewarded) {
    registry.AddProvider<IRewardedAdResult>("RecordingRewarded", false, [provider = rewarded] { return provider; });
  }
  const std::string fallback(AdvertisementsConfigNode::DefaultFallbackSelector);
  registry.AddSelector<IBannerAdResult, InOrderSelector<IBannerAdResult>>(fallback);
  registry.AddSelector<IInterstitialAdResult, InOrderSelector<IInterstitialAdResult>>(fallback);
  registry.AddSelector<IRewardedAdResult, InOrderSelector<IRewardedAdResult>>(fallback);
  if (!configuration) {
    configuration = std::make_shared<AdvertisementsConfigNode>();
  }
  service = std::make_shared<AdvertisementsService>(
      AdvertisementsHost{.Registry = std::move(registry),
                         .Timing = std::make_shared<FrameLoopAdsTiming>(loop),
                         .Configuration = [configuration] { return configuration; }});
  service->Initialize();
  // The facade gets a weak pointer and so does not keep the service alive; once the service is
  // gone, lock() yields null.
  Kestro::Marvik::StartMarvik(
      {.Service = [weak = std::weak_ptr<AdvertisementsService>(service)] { return weak.lock(); }});
}

RecordingAds::~RecordingAds() {
  Kestro::Marvik::Reset();
  service->Deinitialize();
}

Ombrel::RewardedController& RecordingAds::RewardedController() {
  // The cast to a reference throws std::bad_cast if the service holds another kind of controller.
  return dynamic_cast<Ombrel::RewardedController&>(*service->GetAdUnitController<IRewardedAdResult>());
}

}  // namespace Tavrin::Testing

/*
 * A facade that turns the game's ad calls into calls on the ads service's interstitial, rewarded
 * and banner controllers, and the controllers' events into static events of its own. `StartMarvik`
 * makes the one instance and listens to the core: a start of the core binds the controllers'
 * events, and its shutdown drops them together with the cached controllers. Controllers are looked
 * up on first use, through `AdService` and `Kept`. The `noAds` flag stops the show, hide and
 * caching calls before they reach a controller. Consent, attribution and frame-counter calls go
 * straight to the core's services.
 */
#include "sdk/ads/marvik.h"

#include <vector>

#include "engine/scene/behaviour.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "platform/preferences.h"
#include "sdk/analytics/attribution.h"
#include "sdk/analytics/facebook.h"
#include "sdk/app/crash_reports.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/module_info.h"
#include "sdk/privacy/consent.h"
#include "sdk/tester/tester_fps.h"

namespace Kestro {

using namespace Ombrel;

namespace {

// Tells the facade of the engine's pauses.
class MarvikBehaviour final : public Tavrin::Behaviour {
 public:
  void OnPause(bool paused) override {
    // `Instance()` would start the facade when there is none, so a pause that arrives after
    // `Reset` must not reach it.
    if (Marvik::HasInstance()) {
      Marvik::Instance().OnApplicationPause(paused);
    }
  }
};

// What `AdService` and `Kept` have found so far. The pointers share ownership, so the service and
// controllers stay alive until the core shuts down or `Reset` clears them.
struct Cached {
  std::shared_ptr<IAdvertisementsService> Service;
  std::shared_ptr<IInterstitialController> Interstitial;
  std::shared_ptr<IRewardedController> Rewarded;
  std::shared_ptr<IBannerController> Banner;
  bool ServiceAsked = false;
  bool InterstitialTaken = false;
  bool RewardedTaken = false;
  bool BannerTaken = false;
};

Cached cached;
// What binding added: the controllers' handlers, and the core's and the social network's.
std::vector<Tavrin::Subscription> adEvents;
// These two last from `StartMarvik` to `Reset`, across restarts of the core, whereas
// `facebookInitialized` ends with the first event it hears.
Tavrin::Subscription coreInitialized;
Tavrin::Subscription coreDeinitialized;
Tavrin::Subscription facebookInitialized;

}  // namespace

void Marvik::StartMarvik(MarvikHost host) {
  // The first host wins: a later call returns here and its host is dropped. The real host must
  // therefore be given before anything calls `Instance()`, which starts the facade with a default
  // one.
  if (instance) {
    return;
  }
  InitializationStartEvent.Raise();
  instance.reset(new Marvik());
  instance->host = std::move(host);
  if (instance->host.Loop) {
    Tavrin::SceneObject& object = instance->host.Loop->PersistentScene().CreateObject(std::string(ObjectName));
    object.AddBehaviour<MarvikBehaviour>();
  }
  // Only ever turns the flag on. Ads disabled for the session before the start stay disabled, even
  // when the stored value is 0.
  if (instance->host.Preferences && instance->host.Preferences->GetInt(std::string(NoAdsKey), 0) == 1) {
    noAds = true;
  }
  // The instance and its host must be in place by now, because the binding reaches `AdService`,
  // which reads `host.Service`. A host that brings its own service is bound at once, without
  // waiting for the core.
  if (Core::IsInitialized() || instance->host.Service) {
    OnCoreInitialization();
  }
  coreInitialized = Core::InitializationSucceeded().Subscribe([] { OnCoreInitialization(); });
  coreDeinitialized = Core::WillDeinitialize().Subscribe([] { OnCoreDeinitialization(); });
}

Marvik& Marvik::Instance() {
  if (!instance) {
    StartMarvik();
  }
  return *instance;
}

bool Marvik::HasInstance() {
  return instance != nullptr;
}

const std::map<std::string, std::string>& MVCoreModules::Modules() {
  return Ombrel::CoreModuleInfo::Versions();
}

bool Marvik::InitializationComplete() {
  return Core::IsInitialized();
}

void Marvik::OnApplicationPause(bool paused) {
  if (!paused) {
    // Raised before `isPaused` changes, so a handler that reads the flag here still sees the value
    // from before the return.
    BackFromBackgroundEvent.Raise();
  }
  isPaused = paused;
}

void Marvik::OnCoreInitialization() {
  Log::Info("Marvik :: OnCoreInitialization");
  if (const auto crashes = Core::GetService<IFirebaseCrashlyticsService>()) {
    for (const auto& [module, version] : CoreModuleInfo::Versions()) {
      crashes->SetCustomKey(module, version);
    }
  }
  // Must come before the social network's part, which returns early when that service is absent.
  SetAdEvents();
  const auto facebook = Core::GetService<IFacebookService>();
  if (!facebook) {
    return;
  }
  if (facebook->IsSdkInitialized()) {
    OnFbInitComplete();
  } else {
    facebookInitialized = facebook->SdkInitialized.Subscribe([] { OnFbInitComplete(); });
  }
}

void Marvik::OnFbInitComplete() {
  facebookInitialized.Reset();
  FbInitComplete.Raise();
}

void Marvik::SetAdEvents() {
  // A core that starts again binds anew, so that each controller event reaches its handler once.
  RemoveAdEvents();
  if (const auto interstitial = InterstitialController()) {
    adEvents.push_back(interstitial->Finished.Subscribe([](const std::shared_ptr<IInterstitialAdResult>& result) {
      if (result && result->WasSuccess) {
        InterstitialCloseEvent.Raise();
        return;
      }
      Log::Info("Not invoking events on finish as the ad failed");
      // A failed show that raised no ShowFailed of its own still tells the listeners, so that a caller waiting
      // for the interstitial hears of it once.
      if (!interstitialFailRaised) {
        InterstitialFailEvent.Raise();
      }
      interstitialFailRaised = false;
    }));
    adEvents.push_back(interstitial->Showing.Subscribe([] { InterstitialDisplayEvent.Raise(); }));
    adEvents.push_back(interstitial->Clicked.Subscribe([] { InterstitialClickEvent.Raise(); }));
    // The flag links this handler to the one for Finished. ShowFailed followed by a failed
    // Finished raises the fail event once, here, and Finished then only clears the flag; a failed
    // Finished alone raises it there.
    adEvents.push_back(interstitial->ShowFailed.Subscribe([] {
      interstitialFailRaised = true;
      InterstitialFailEvent.Raise();
    }));
  }
  if (const auto rewarded = RewardedController()) {
    adEvents.push_back(rewarded->Clicked.Subscribe([] { VideoClickEvent.Raise(); }));
    adEvents.push_back(rewarded->Finished.Subscribe([](const std::shared_ptr<IRewardedAdResult>& result) {
      // A success with a reward counts as watched, and a success without one as cancelled. A null
      // result or a failed show is a failure, whatever it says of the reward.
      if (result && result->WasSuccess && result->WasRewarded) {
        VideoSuccessEvent.Raise();
      } else if (result && result->WasSuccess) {
        VideoCancelEvent.Raise();
      } else {
        VideoFailEvent.Raise();
      }
    }));
    adEvents.push_back(rewarded->Showing.Subscribe([] { VideoDisplayEvent.Raise(); }));
  }
  if (const auto banner = BannerController()) {
    adEvents.push_back(banner->Showing.Subscribe([] { BannerDisplayEvent.Raise(); }));
    adEvents.push_back(banner->ShowFailed.Subscribe([] { BannerDisplayEvent.Raise(); }));
  }
}

void Marvik::RemoveAdEvents() {
  adEvents.clear();
  // A failure noted before the handlers went must not silence the first failure after they are
  // bound again.
  interstitialFailRaised = false;
}

void Marvik::OnCoreDeinitialization() {
  RemoveAdEvents();
  // The next start of the core then asks for its service and controllers anew instead of using
  // those of the core that stopped.
  cached = {};
}

std::shared_ptr<IAdvertisementsService> Marvik::AdService() {
  // A null answer is not kept: each call asks again until a service is found, so calls made before
  // the core is up do no lasting harm.
  if (!cached.ServiceAsked || !cached.Service) {
    cached.Service =
        instance && instance->host.Service ? instance->host.Service() : Core::GetService<IAdvertisementsService>();
    cached.ServiceAsked = true;
  }
  return cached.Service;
}

namespace {

// The controller kept in `slot`, asked of the service the first time there is one.
template <typename Controller>
std::shared_ptr<Controller> Kept(std::shared_ptr<Controller>& slot,
                                 std::shared_ptr<IAdvertisementsService> (*service)(),
                                 std::shared_ptr<Controller> (*ask)(IAdvertisementsService&)) {
  // A slot is filled only by a controller that was found. While the service or the controller is
  // missing the answer is null and the next call tries again.
  if (!slot) {
    if (const auto found = service()) {
      slot = ask(*found);
    }
  }
  return slot;
}

}  // namespace

std::shared_ptr<IInterstitialController> Marvik::InterstitialController() {
  return Kept(cached.Interstitial, &AdService, &GetInterstitialController);
}

std::shared_ptr<IRewardedController> Marvik::RewardedController() {
  return Kept(cached.Rewarded, &AdService, &GetRewardedController);
}

std::shared_ptr<IBannerController> Marvik::BannerController() {
  return Kept(cached.Banner, &AdService, &GetBannerController);
}

void Marvik::ShowRewarded(std::string placement) {
  if (noAds) {
    return;
  }
  if (const auto controller = RewardedController()) {
    controller->Show(std::move(placement));
  }
}

void Marvik::ShowInterstitial(std::string placement) {
  // A show that cannot reach a controller still ends in the fail event, raised before this
  // returns, so listeners must be subscribed before the call.
  if (noAds) {
    InterstitialFailEvent.Raise();
    return;
  }
  const auto controller = InterstitialController();
  if (!controller) {
    InterstitialFailEvent.Raise();
    return;
  }
  controller->Show(std::move(placement));
}

void Marvik::ShowBanner() {
  ShowBanner("default_banner");
}

void Marvik::ShowBanner(std::string placement) {
  if (noAds) {
    return;
  }
  if (const auto controller = BannerController()) {
    controller->Show(std::move(placement));
  }
}

void Marvik::HideBanner() {
  if (noAds) {
    return;
  }
  if (const auto controller = BannerController()) {
    controller->Hide();
  }
}

namespace {

template <typename Controller>
bool IsReadyOrPrepare(const std::shared_ptr<Controller>& controller, std::string placement) {
  if (!controller) {
    return false;
  }
  if (controller->IsReady()) {
    return true;
  }
  // Asked at every test, so that a button that asks every frame does not load an ad every frame.
  if (!controller->IsPreparePending() && !controller->Providers().empty()) {
    controller->Prepare(std::move(placement));
  }
  // Read again in case the prepare finished within the call. Otherwise the answer is false, and
  // the caller learns of a loaded ad by asking later.
  return controller->IsReady();
}

}  // namespace

bool Marvik::IsRewardedReady(std::string placement, bool /*withCP*/) {
  return IsReadyOrPrepare(RewardedController(), std::move(placement));
}

bool Marvik::IsInterstitialReady(std::string placement) {
  return IsReadyOrPrepare(InterstitialController(), std::move(placement));
}

void Marvik::StartCachingInterstitial() {
  if (noAds) {
    return;
  }
  if (const auto controller = InterstitialController()) {
    controller->Prepare("StartCachingInterstitial");
  }
}

void Marvik::DisableAds(bool pernament) {
  // A permanent choice is stored as 1, which the next `StartMarvik` reads back to set `noAds`. It
  // needs a started facade whose host has preferences; without them the choice lasts only as long
  // as the flag in memory.
  if (pernament && instance && instance->host.Preferences) {
    instance->host.Preferences->SetInt(std::string(NoAdsKey), 1);
    instance->host.Preferences->Save();
  }
  noAds = true;
}

Tavrin::Task<> Marvik::ShowConsent() {
  // Without a consent service the task completes with nothing asked.
  if (const auto consent = Core::GetService<IConsentService>()) {
    co_await consent->AskForConsentAsync(ConsentType::All);
  }
}

void Marvik::SetCustomUserId(std::string customUserId) {
  if (const auto attribution = Core::GetService<IAttributionService>()) {
    attribution->SetCustomUserId(std::move(customUserId));
  }
}

bool Marvik::HasConversionData() {
  const auto attribution = Core::GetService<IAttributionService>();
  // True means that there is nothing left to wait for, not that data exists: with no attribution
  // service this is true while `ConversionData` is empty. Callers must check the optional.
  return !attribution || attribution->ConversionDataStatus() != ConversionStatus::Unspecified;
}

std::optional<Tavrin::JsonObject> Marvik::ConversionData() {
  const auto attribution = Core::GetService<IAttributionService>();
  return attribution ? attribution->ConversionData() : std::nullopt;
}

void Marvik::ShowFPSCounter(float, float) {
  if (const auto fps = Core::GetService<FpsCounterService>()) {
    fps->Show();
  }
}

void Marvik::HideFPSCounter() {
  if (const auto fps = Core::GetService<FpsCounterService>()) {
    fps->Hide();
  }
}

void Marvik::SetReviewMode(bool) {}

std::string Marvik::GetDeviceRegion() {
  // Empty before the start, and when the host gives no way to ask for the region.
  return instance && instance->host.DeviceRegion ? instance->host.DeviceRegion() : std::string();
}

void Marvik::ShowWifiSettings() {
  // Only a phone has a settings page to open; elsewhere there is nothing to do.
}

void Marvik::TrackNoRewardedVideo(std::string_view) {
  throw NotImplementedError();
}

std::string Marvik::GetAppId() {
  throw NotImplementedError();
}

std::string Marvik::GetParameter(std::string_view) {
  throw NotImplementedError(std::string(ConfigExceptionMessage));
}

std::string Marvik::GetLocalParameter(std::string_view) {
  throw NotImplementedError(std::string(ConfigExceptionMessage));
}

bool Marvik::IsRewardedShowed() {
  throw NotImplementedError("If you get this exception, please contact Tech");
}

void Marvik::ShowMoreGames() {
  throw NotImplementedError(std::string(Advertisements));
}

void Marvik::Reset() {
  // The handlers go before the controllers they are bound to are released.
  RemoveAdEvents();
  cached = {};
  coreInitialized.Reset();
  coreDeinitialized.Reset();
  facebookInitialized.Reset();
  instance.reset();
  // Clears only the flag in memory. A stored permanent choice stays, and a start with the same
  // preferences turns it on again; a choice for the session is forgotten.
  noAds = false;
}

}  // namespace Kestro

// The publisher library's older static facade, kept as a thin layer over the ads service: games call it to show a
// rewarded video, an interstitial or a banner at a placement and to ask whether one is ready, and listen to its
// static events, which re-raise those of the ads service's controllers. It also keeps a stored switch that turns ads
// off, and forwards a few old calls to other services; calls that no longer mean anything throw.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/async/event.h"
#include "base/async/task.h"
#include "base/json/json.h"
#include "sdk/ads/ad_contracts.h"

namespace Tavrin {
class FrameLoop;
class Preferences;
}  // namespace Tavrin

namespace Kestro {

// A call that the facade no longer serves.
class NotImplementedError : public std::logic_error {
 public:
  explicit NotImplementedError(const std::string& message = {}) : std::logic_error(message) {}
};

// What the facade needs of the program.
struct MarvikHost {
  // Where the switch that turns ads off is kept; without it ads are on at every start.
  Tavrin::Preferences* Preferences = nullptr;
  // Carries the facade's object across scene loads and reports pauses; none where nothing draws frames.
  Tavrin::FrameLoop* Loop = nullptr;
  // Two letters of ISO 3166; empty when the device does not say.
  std::function<std::string()> DeviceRegion;
  // The ads service; none asks the library's core. A facade given its service binds to it at once, without waiting
  // for the core.
  std::function<std::shared_ptr<Ombrel::IAdvertisementsService>()> Service;
};

// The library's modules: each module's id and its version text.
class MVCoreModules final {
 public:
  static const std::map<std::string, std::string>& Modules();
};

// Where the facade's configuration once came from. Nothing implements it any more.
class [[deprecated("This interface is deprecated")]] IConfigurationProvider {
 public:
  virtual ~IConfigurationProvider() = default;
  virtual std::string GetParameter(std::string_view key) = 0;
  virtual std::string GetLocalParameter(std::string_view key) = 0;
  virtual std::string GetRemoteParameter(std::string_view key) = 0;
};

class Marvik final {
 public:
  static constexpr std::string_view ConfigExceptionMessage =
      "Configuration from Marvik is no longer supported. Use Core.Config instead.";
  static constexpr std::string_view NoAdsKey = "Marvik_NO_ADS";
  static constexpr std::string_view Advertisements = "Please use Advertisements";
  static constexpr std::string_view ObjectName = "Marvik";

  // Makes the facade once, and binds it to the ads service whenever the library's core starts.
  static void StartMarvik(MarvikHost host = {});
  // The facade, made when there is none.
  static Marvik& Instance();
  static bool HasInstance();
  [[deprecated("Please use Core.IsInitialized instead.")]] static bool InitializationComplete();

  static void ShowRewarded(std::string placement);
  static void ShowInterstitial(std::string placement);
  static void ShowBanner();
  static void ShowBanner(std::string placement);
  static void HideBanner();
  // Whether the rewarded unit has an ad; when not, asks it to prepare one, unless a prepare runs or a retry waits
  // already. False without a controller. `withCP` has no effect.
  static bool IsRewardedReady(std::string placement, bool withCP = false);
  static bool IsInterstitialReady(std::string placement);
  [[deprecated("Please use Advertisements")]] static void StartCachingInterstitial();
  // Turns ads off now, and at every later start when `pernament`.
  static void DisableAds(bool pernament = true);
  static bool AdsDisabled() { return noAds; }

  // The ads service and its three controllers, taken once and kept until the core stops; none without a service.
  static std::shared_ptr<Ombrel::IAdvertisementsService> AdService();
  static std::shared_ptr<Ombrel::IInterstitialController> InterstitialController();
  static std::shared_ptr<Ombrel::IRewardedController> RewardedController();
  static std::shared_ptr<Ombrel::IBannerController> BannerController();

  // Older calls forwarded to other services.
  [[deprecated("Method is obsolete, please use Core Contents service")]] static Tavrin::Task<> ShowConsent();
  [[deprecated("Method is obsolete, use method from IAttributionService instead of this method.")]] static void
  SetCustomUserId(std::string customUserId);
  [[deprecated("Property is obsolete, use property from IAttributionService instead of this property.")]] static bool
  HasConversionData();
  [[deprecated("Property is obsolete, use property from IAttributionService instead of this property.")]] static std::
      optional<Tavrin::JsonObject>
      ConversionData();
  [[deprecated("Please use TesterGUI module instead")]] static void ShowFPSCounter(float x = 0.8f, float y = 0.9f);
  [[deprecated("Please use TesterGUI module instead")]] static void HideFPSCounter();
  [[deprecated]] static void SetReviewMode(bool reviewMode);
  [[deprecated("Please use other means such as RegionInfo.CurrentRegion.TwoLetterISORegionName")]] static std::string
  GetDeviceRegion();
  // Opens the system's Wi-Fi settings where the platform has them.
  static void ShowWifiSettings();

  // Calls that no longer mean anything: each throws NotImplementedError.
  [[deprecated("Method is obsolete")]] static void TrackNoRewardedVideo(std::string_view placement);
  [[deprecated("Please use other means of obtainig Id such as Appliction Medatada")]] static std::string GetAppId();
  [[deprecated("Configuration from Marvik is no longer supported. Use Core.Config instead.")]] static std::string
  GetParameter(std::string_view key);
  [[deprecated("Configuration from Marvik is no longer supported. Use Core.Config instead.")]] static std::string
  GetLocalParameter(std::string_view key);
  [[deprecated("Please use Advertisements")]] static bool IsRewardedShowed();
  [[deprecated("Please use Advertisements")]] static void ShowMoreGames();

  // Rewarded videos.
  static inline Tavrin::Event<> VideoSuccessEvent;
  static inline Tavrin::Event<> VideoFailEvent;
  static inline Tavrin::Event<> VideoCancelEvent;
  static inline Tavrin::Event<> VideoDisplayEvent;
  static inline Tavrin::Event<> VideoClickEvent;
  // Interstitials.
  static inline Tavrin::Event<> InterstitialCloseEvent;
  static inline Tavrin::Event<> InterstitialDisplayEvent;
  static inline Tavrin::Event<> InterstitialClickEvent;
  static inline Tavrin::Event<> InterstitialFailEvent;
  static inline Tavrin::Event<> InitializationStartEvent;
  // A banner was shown or failed to show.
  static inline Tavrin::Event<> BannerDisplayEvent;
  // Never raised here.
  [[deprecated("Event is obsolete, use event from IAttributionService instead of this event.")]] static inline Tavrin::
      Event<const Tavrin::JsonObject&> ReceivedConversionData;
  static inline Tavrin::Event<> BackFromBackgroundEvent;
  static inline Tavrin::Event<> FbInitComplete;

  // The last pause state the engine reported.
  bool IsPaused() const { return isPaused; }
  void OnApplicationPause(bool paused);

  // Forgets the facade, its switch and its bindings, for tests. The events keep their handlers.
  static void Reset();

 private:
  Marvik() = default;

  static void OnCoreInitialization();
  static void OnCoreDeinitialization();
  static void OnFbInitComplete();
  static void SetAdEvents();
  static void RemoveAdEvents();

  static inline std::unique_ptr<Marvik> instance;
  static inline bool noAds = false;
  // The running interstitial show raised ShowFailed, which told the listeners already.
  static inline bool interstitialFailRaised = false;

  bool isPaused = false;
  MarvikHost host;
};

}  // namespace Kestro

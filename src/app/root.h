// The game's scene root: its creation starts the whole game. It loads the application object, makes the interface,
// starts the publisher's library and the texts, builds the game server inside the program and the communication hub
// in front of it, registers the client APIs in their order, fetches the remote configuration, registers the screens,
// makes the map's world and hands over to the loading screen. Each phase catches its own failure, logs it under its
// name and lets the start-up go on, so that the API updates always begin.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>

#include "app/client_apis.h"
#include "app/communication_hub_manager.h"
#include "app/game_interface.h"
#include "app/game_notifications.h"
#include "app/trains_application.h"
#include "base/async/executor.h"
#include "client/ads/ads_manager.h"
#include "engine/input/device_input.h"
#include "engine/qt/graphics_renderer.h"
#include "engine/ui/fonts.h"
#include "engine/world/world_show_switch.h"
#include "engine/world/world_stage.h"
#include "framework/content/catalogs_manager.h"
#include "framework/host/communication_hub.h"
#include "framework/host/frame_rate.h"
#include "framework/host/scene_root.h"
#include "framework/host/server_profiles.h"
#include "framework/services/analytics_manager.h"
#include "framework/services/asset_manager.h"
#include "framework/services/audio_manager.h"
#include "framework/services/consent_manager.h"
#include "framework/services/gadsme_manager.h"
#include "framework/services/log_manager.h"
#include "kernel/collections/random.h"
#include "kernel/time/synchronized_time.h"
#include "model/common/game_analytics.h"
#include "platform/app_links.h"
#include "platform/clipboard.h"
#include "platform/crash_reports.h"
#include "platform/net/reachability.h"
#include "platform/packages.h"
#include "platform/services/ads_platform.h"
#include "platform/services/analytics_platform.h"
#include "platform/services/attribution_platform.h"
#include "platform/services/devtodev_platform.h"
#include "platform/services/facebook_platform.h"
#include "platform/services/remote_config_platform.h"
#include "platform/services/review_flow.h"
#include "screens/debug/system_info.h"
#include "screens/loading/account_manager.h"
#include "screens/loading/asset_downloads.h"
#include "screens/loading/startup_services.h"
#include "screens/main_map/main_screen_names.h"
#include "sdk/analytics/analytics_service.h"
#include "server/host/game_server.h"
#include "widgets/dialogs/connection_error.h"
#include "widgets/dynamic_quality_settings.h"
#include "widgets/performance_logger.h"
#include "widgets/top_bar/currency_widgets_manager.h"
#include "widgets/visuals/currency_particles.h"
#include "world/map/map_world.h"

namespace Tavrin {
class FrameLoop;
class Preferences;
}  // namespace Tavrin

namespace Tavrin::Lumex {

struct RootSettings {
  FrameLoop& Loop;
  Preferences& Preferences;
  DeviceInfo Device;
  // The graphics device that draws the window: its renderer's name, which the quality level suits, its memory and its
  // shader level; empty where nothing is drawn or the driver does not say.
  GraphicsDevice Graphics;
  // The player's folder, held by this process.
  std::filesystem::path DataFolder;
  const IClock& Clock;
  // The device's clock that counts on while it sleeps, on which the game's time runs once it has taken the server's;
  // none keeps the game's time on `Clock`, moved by the offset to the server, as a clock the game moves itself needs.
  const IMonotonicClock* Monotonic = nullptr;
  // What the map is drawn on; its quality follows the level in force.
  IWorldStage& World;
  // The game's content, over which downloaded catalogs are laid; the music and fallback fonts come from there.
  AssetCatalog& Assets;
  // The text engine's fonts, which fallback fonts join; none adds no font.
  IFontLibrary* Fonts = nullptr;
  // The player's taps and back key; none where nobody plays.
  PointerInput* Pointer = nullptr;
  // The mouse and keyboard as they are held, for the free camera; none where nobody plays.
  DeviceInput* Devices = nullptr;
  // The interface object under a point of the canvas, for taps that close tooltips.
  std::function<SceneObject*(glm::vec2)> HitTest;
  // The canvas's size in its units, 1080 high; the reference 1920 x 1080 when not given.
  std::function<glm::vec2()> CanvasSize;
  // The window's size in pixels, zero without a window; 1920 x 1080 when not given or zero.
  std::function<glm::ivec2()> WindowPixels;
  // The physical density of the window's screen in dots per inch, zero where it is unknown; none for unknown.
  std::function<glm::vec2()> DotsPerInch;
  // Opens web addresses; none leaves links unopened.
  ILinkOpener* Links = nullptr;
  // Where the game server answers requests; a thread of its own when none. A drive of the game on a virtual clock
  // has them answered on the spot, so that no request outlasts the frames that wait for it.
  IExecutor* ServerWorker = nullptr;
  // Runs work on the main thread once it is free, called from any thread: the server's answers then reach their
  // callers as soon as they come rather than at the next frame. None leaves them to the next frame.
  std::function<void(std::function<void()>)> RunSoon;
  // The seed of the game server's chance; taken from the clock when none.
  std::optional<std::uint64_t> Seed;
  // A folder whose definitions take the place of the shipped ones of the same kind.
  std::optional<std::filesystem::path> Content;
  // A new game starts without the tutorial, as an older save does; for play tests that tap their own way.
  bool Untaught = false;
  // The system's notifications; none leaves the game's notifications shown to nobody.
  INotificationService* Notifications = nullptr;
  // The network's clients for a remote game server; Qt's when none. The server inside the program uses neither.
  IHttpClient* Http = nullptr;
  IWebSocketFactory* Sockets = nullptr;
};

// The library's nodes that `content`'s config/sdk.json names, to take the place of the shipped ones; empty for none.
// An unreadable file is reported and leaves the shipped nodes.
std::string ReadConfigReplacements(const std::optional<std::filesystem::path>& content);

// The collector's profiles, content/config/analytics_profiles.json or the one in `content`, for the connection's server
// type. Unreadable profiles are reported, and leave every server type without one.
AnalyticsProfileFactory ReadAnalyticsProfileFactory(const std::optional<std::filesystem::path>& content);

class Root final : public ARoot {
 public:
  Root(CommonLocator& locator, RootSettings settings, DispatcherThreading& mainThread);
  ~Root() override;

  PerformanceLogger& Performance() { return performance; }
  const std::shared_ptr<TrainsApplication>& Application() const { return application; }
  CommunicationHubManager& Communication() { return communication; }
  DynamicQualitySettings& Quality() { return quality; }
  // Null until the first phase has made it.
  const std::shared_ptr<Kestro::KsAnalyticsService>& Analytics() const { return analyticsService; }
  // The game's time, which follows the server's clock from the first exchange on; null until the first phase.
  const std::shared_ptr<ITimeSynchronized>& Time() const { return time; }

  // A failed or lost login goes to analytics; the other states are the connection's own business.
  void OnConnectionChanged(ConnectionState state, const std::string& messageKey) const;
  // What the debug menu's system report reads.
  SystemFacts DebugSystemFacts() const;

  // True once the start-up has come to the hand-over to the loading screen.
  bool ReachedLoadingScreen() const { return reachedLoadingScreen; }
  // Null before the phase that makes them.
  GameInterface* Interface() const { return gameInterface.get(); }
  ClientApis* Apis() const { return apis.get(); }
  MapWorld* Map() const { return mapWorld.get(); }
  // Null before the phase that makes it.
  Audio::AudioManager* Audio() const { return audio.get(); }
  // Null before the texts are loaded.
  GameNotifications* Notifications() const { return notifications.get(); }
  int RemoteConfigAttempts() const { return loadRemoteConfigAttempts; }

 protected:
  Task<> PreInitialize() override;
  Task<> RegisterApis() override;
  Task<> InitializePlatformServices() override;
  Task<> PostInitialize() override;

 private:
  Task<> LoadApplication();
  Task<> MakeDeveloperTools();
  // Whether the navigation rests on a screen past the two loading screens, or the start has run so long that it is
  // taken for stopped.
  bool StartHasSettled(double secondsSinceLaunch) const;
  Task<> LoadTexts();
  void StartPublisherLibrary();
  // Every impression that the ads service is paid for also reaches the game's analytics, from each start of the
  // library on.
  void FollowAdImpressions();
  // Sends how long the start took until the service existed.
  void CreateAnalyticsService(std::int64_t startedMilliseconds);
  void LoadSelectedLanguageFromPreferences();
  // The text engine's fallback fonts for the active language.
  Task<> SetupFallbackFonts();
  void RegisterClientApis();
  // The managers that the screens share: frame rate, sound, ads, the top bar's counters and flying rewards.
  void CreateScreenManagers();
  void PlayMusic();
  Task<> CreateNotifications();
  void StartAnalyticsSession();
  Task<> LoadRemoteConfig();
  void InitializeFsm();
  // The map, the dialogs for a lost connection, and the services of the start-up screens, in that order.
  void SetupEnvironment();
  MapWorld::Settings MapWorldSettings();
  void SetupMapWorld();
  void SetupConnectionErrors();
  // The account settings' and the start-up screens' view of the connection, the store and the device.
  void RegisterStartupServices();
  void SendPerformanceEvent(std::string_view step) const;
  // Logs a failed step under its name and reports it to analytics when it can; the step's remaining work is skipped
  // and the start-up goes on.
  void ReportStartIssue(std::string_view step, const std::exception_ptr& failure) const;

  Logger logger = LogManager::GetLogger("Root");
  RootSettings settings;
  std::shared_ptr<ITimeSynchronized> time;
  PerformanceLogger performance;
  DynamicQualitySettings quality;
  // Whether the map's stage draws: the screens' render state and the loading overlay's cover.
  WorldShowSwitch worldShown{settings.World};
  // The privacy question, first among the managers: nothing after it starts before the player has answered.
  ConsentManager consent;
  CommunicationHubManager communication;
  // Lays the catalogs published after the build over the content.
  CatalogsManager catalogs;
  // The studio's collector, whose retention timer runs from the start.
  std::unique_ptr<IHttpClient> collectorHttp;
  AnalyticsProfileFactory analyticsProfiles;
  AnalyticsManager analytics;
  // The in-game ads SDK and the placements of the 3D scene that it fills.
  DesktopGadsmePlatform gadsmePlatform;
  GadsmeManager gadsme;
  std::shared_ptr<AssetManager> assetManager;
  DispatcherThreading& mainThread;
  std::shared_ptr<TrainsApplication> application;
  std::shared_ptr<Kestro::KsAnalyticsService> analyticsService;
  DesktopAnalyticsPlatform analyticsPlatform;
  DesktopAttributionPlatform attributionPlatform;
  DesktopDevToDevPlatform devToDevPlatform;
  DesktopFacebookPlatform facebookPlatform;
  Subscription qualityForVendor;
  Subscription libraryStarted;
  Subscription adImpressions;
  DesktopRemoteConfigPlatform remoteConfigPlatform;
  DesktopCrashReportPlatform crashReportPlatform;
  DesktopReviewFlowPlatform reviewFlowPlatform;
  DesktopAppLinksPlatform appLinksPlatform;
  DesktopPackageManager packageManager;
  DesktopNetworkReachability networkReachability;
  // The library's downloads, where the settings bring no client.
  std::unique_ptr<IHttpClient> libraryHttp;
  // What the tester overlay copies to.
  std::unique_ptr<IClipboard> clipboard;
  bool reachedLoadingScreen = false;
  std::unique_ptr<GameInterface> gameInterface;
  std::unique_ptr<ClientVersionHelper> versions;
  std::unique_ptr<ClientApis> apis;
  std::shared_ptr<MapWorld> mapWorld;
  std::shared_ptr<ConnectionErrorManager> connectionErrors;
  // The chance of the interface: which song plays next, where a flying reward sets off.
  Xoshiro256p interfaceChance;
  std::shared_ptr<FramerateManager> framerate;
  std::shared_ptr<FrameRateAnalyticsManager> frameRates;
  Subscription frameRateSamples;
  std::shared_ptr<Audio::AudioManager> audio;
  DesktopAdsPlatform adsPlatform;
  std::shared_ptr<AdsManager> ads;
  // The shop's purchases, one at a time; a failed one shows its text as an error toast.
  std::shared_ptr<PurchaseHelper> purchases;
  Subscription purchaseFailures;
  std::shared_ptr<CurrencyWidgetsManager> topBar;
  std::unique_ptr<ParticleEmitterComponent> particleEmitter;
  std::shared_ptr<ParticleManager> particles;
  std::unique_ptr<GameNotifications> notifications;
  DesktopSignInPlatform signIn;
  ShippedAssets assets;
  RecordingLinkOpener noLinks;
  std::optional<MainScreen> mapScreen;
  LogSubscription engineLog;
  Subscription screenClicks;
  int loadRemoteConfigAttempts = 0;
  static constexpr int loadRemoteConfigMaxAttempts = 3;
};

}  // namespace Tavrin::Lumex

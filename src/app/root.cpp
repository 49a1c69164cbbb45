/*
 * Puts the game together and takes it apart. PreInitialize makes the clock, the application,
 * analytics, the interface, the publisher's library and the texts; RegisterApis makes the client's
 * APIs and the managers over them; InitializePlatformServices opens the analytics session and
 * fetches the remote configuration; PostInitialize registers the screens, makes the map's world
 * and shows the loading screen. The stages share the root's members and the locator, and a member
 * is null until its stage has made it, so callbacks look such parts up when they run. A stage that
 * fails with a standard exception records it and returns normally.
 */
#include "app/root.h"

#include <chrono>

#include "app/analytics_services.h"
#include "app/analytics_translation.h"
#include "app/quality_event.h"
#include "app/screen_registry.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "base/report.h"
#include "client/battle_pass/battle_pass_api.h"
#include "client/map/map_helper.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/local_server.h"
#include "kernel/app/application_error.h"
#include "kernel/app/application_manager.h"
#include "kernel/log/engine_log_collector.h"
#include "platform/preferences.h"
#include "platform/qt/desktop.h"
#include "platform/qt/network.h"
#include "screens/debug/debug_menu.h"
#include "screens/loading/loading_overlay.h"
#include "screens/loading/loading_state.h"
#include "screens/map_loading/chest_source.h"
#include "screens/map_loading/map_loading_state.h"
#include "screens/settings/settings_dialog.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/marvik.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk/analytics/attribution_milestones.h"
#include "sdk/analytics/business_logic_tracking.h"
#include "sdk/analytics/devtodev.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/core.h"
#include "sdk/core/services.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/texts/localization.h"
#include "sdk/texts/localization_extension.h"
#include "sdk/texts/texts.h"
#include "widgets/dialogs/consent_dialogs.h"
#include "widgets/events/start_events.h"
#include "widgets/events/start_issue.h"
#include "widgets/onboarding/evolution_tutorial.h"
#include "widgets/shop/shop_item_widget.h"
#include "widgets/shop/shop_view_manager.h"
#include "world/environment/environment_kinds.h"

namespace Tavrin::Lumex {

namespace {

// The platform the services are told of, whatever the machine.
constexpr std::string_view PlatformName = "android";

// A value of the shipped or fetched remote configuration; none for a key it lacks.
std::optional<std::string> RemoteConfigValue(std::string_view key) {
  const auto service = Ombrel::Core::GetService<Ombrel::IFirebaseRemoteConfigService>();
  // While the library has no such service, a key reads the same as one that the configuration
  // lacks.
  if (!service) {
    return std::nullopt;
  }
  // The value is copied out, so what the caller keeps does not point into the fetcher's
  // configuration.
  const std::string* value = service->Fetcher().RemoteConfig().Find(std::string(key));
  return value ? std::optional<std::string>(*value) : std::nullopt;
}

// The frame rates while something moves and while the game stands still.
constexpr int SmoothFramerate = 60;
constexpr int LowFramerate = 30;

// Used twice: as the key of the asset to decode and as the name of the playlist made from it.
constexpr std::string_view MusicKey = "Music_Main";

// Seconds after which the developer tools are made though the start has not come to rest, as when it stopped on a
// question or a failure: a tester may want them most then.
constexpr double DeveloperToolsLatestSeconds = 8;

// Starts the game's music once its clip has been decoded. The task ends cancelled when the manager goes first.
Task<> PlayWhenDecoded(Task<std::shared_ptr<AudioClip>> decoded, std::weak_ptr<Audio::AudioManager> manager) {
  // Only a weak pointer is held across the wait, so a slow decoding does not keep the audio
  // manager alive. The lock comes after the wait, because only then does it tell whether there is
  // still a manager to play on.
  auto clip = co_await decoded;
  const auto audio = manager.lock();
  // A clip that comes back null ends the task quietly: the game goes on without music.
  if (!clip || !audio) {
    co_return;
  }
  auto playlist = std::make_shared<Audio::Playlist>(std::string(MusicKey));
  playlist->Add({.AudioClip = std::move(clip), .UseFade = true});
  audio->Music().Play(std::move(playlist));
}

}  // namespace

// Gives the text of config/sdk.json in the given content folder. Without a folder, without the
// file, or when reading throws, the text is empty; only the exception is reported. Unlike the
// analytics profiles below, it does not fall back on the shipped folder.
std::string ReadConfigReplacements(const std::optional<std::filesystem::path>& content) {
  if (!content) {
    return {};
  }
  const std::filesystem::path file = *content / "config" / "sdk.json";
  try {
    // Read can come back with nothing although the file was there a moment before; that counts as
    // empty text too.
    return RealFileSystem().Exists(file) ? RealFileSystem().Read(file).value_or(std::string()) : std::string();
  } catch (const std::exception& error) {
    ReportError(error.what());
    return {};
  }
}

AnalyticsProfileFactory ReadAnalyticsProfileFactory(const std::optional<std::filesystem::path>& content) {
  const std::filesystem::path relative = std::filesystem::path("config") / "analytics_profiles.json";
  // The choice is made by file and not by folder: a given content folder that lacks the profiles
  // still gets the shipped ones.
  const std::filesystem::path file =
      content && RealFileSystem().Exists(*content / relative) ? *content / relative : ContentFolder() / relative;
  try {
    const auto text = RealFileSystem().Read(file);
    // Thrown into this function's own catch, so a missing file ends like an unreadable one:
    // reported, and answered with empty profiles for the offline server type.
    if (!text) {
      throw InvalidOperationError("There are no analytics profiles in " + file.string());
    }
    // Unknown members are refused, so a misspelt name in the profiles throws here and is reported,
    // where it would otherwise be passed over.
    return AnalyticsProfileFactory(FromJson<AnalyticsProfiles>(*text, UnknownMembers::Refuse),
                                   ReadConnectionSettings(ConnectionSettingsFile(content)).serverType);
  } catch (const std::exception& error) {
    // Without profiles the collector is left out; the game goes on.
    ReportError(error.what());
    return AnalyticsProfileFactory({}, std::string(ServerTypes::Offline));
  }
}

// Members are initialised in the order of their declaration, whatever the order written here. The
// base receives the addresses of parts that are not built yet, so its constructor may keep them
// but not use them. The parameter `settings` hides the member of the same name and is moved from,
// which is why what follows reads `this->settings`. An HTTP client is made for the collector only
// when the settings bring none, and analytics runs on whichever there is.
Root::Root(CommonLocator& locator, RootSettings settings, DispatcherThreading& mainThread)
    : ARoot(locator, {&consent, &communication, &catalogs, &analytics, &gadsme}),
      settings(std::move(settings)),
      performance(this->settings.Clock),
      quality(
          this->settings.Preferences, ShippedQualityRules(),
          QualityDevice::From(this->settings.Device, this->settings.Graphics.Renderer),
          [&world = this->settings.World](DynamicQualityLevel level) {
            // The cast goes by number, so DynamicQualityLevel and QualityLevel have to number
            // their levels alike.
            world.SetQuality(static_cast<QualityLevel>(level));
          },
          [this](DynamicQualityLevel level, DynamicQualityLevel previous, DynamicQualityTrigger trigger) {
            // The quality settings are initialised before CreateAnalyticsService runs, so this
            // callback has to stand a null service; a change that comes that early takes effect
            // without an event.
            if (analyticsService) {
              analyticsService->Send(
                  ChangeQualityLevelAnalyticsEvent::FromDeviceInfo(this->settings.Device, level, previous, trigger));
            }
          }),
      consent(locator, [&loop = this->settings.Loop] { return loop.Time().RealTime; }),
      communication(locator, this->settings, mainThread),
      catalogs(locator, this->settings.DataFolder / "Catalogs"),
      collectorHttp(this->settings.Http ? nullptr : MakeQtHttpClient(mainThread)),
      analyticsProfiles(ReadAnalyticsProfileFactory(this->settings.Content)),
      analytics(
          locator, analyticsProfiles,
          AnalyticsCollectorEnvironment{.Http = this->settings.Http ? this->settings.Http : collectorHttp.get(),
                                        .Wait = RealTimeDelay(this->settings.Loop),
                                        .RunTime = [&loop = this->settings.Loop] { return loop.Time().RealTime; }},
          this->settings.Clock),
      gadsme(locator, gadsmePlatform, this->settings.Pointer, this->settings.HitTest),
      mainThread(mainThread),
      attributionPlatform(this->settings.Device.UniqueIdentifier),
      remoteConfigPlatform(Ombrel::ReadRemoteConfigSettings(ContentFolder() / "config" / "remote_config.json")),
      interfaceChance(SeedOf(this->settings) + 1) {}

// The body ends by hand what depends on order. Members that it does not name go after it, in the
// reverse of their declaration, so moving a member's declaration can change what still stands when
// another one goes.
Root::~Root() {
  // A privacy question that still stands goes with the game: nobody is left to answer it, and the start-up that
  // waits for it unwinds.
  if (const auto consentService = Ombrel::Core::GetService<Ombrel::ConsentService>()) {
    consentService->CancelAsks();
  }
  // The facade is the program's one; a root made after this one starts it anew over its own parts.
  Kestro::Marvik::Reset();
  // Set only by a load that succeeded, so an application that failed to start is not unloaded
  // here.
  if (application) {
    ApplicationManager::Unload(application);
  }
  // The screens go first, while the APIs, the map and the managers that they use stand; then what this game
  // registered, so that a game started after it in the same process finds only its own; then the APIs, while the
  // parts they were made with stand.
  gameInterface.reset();
  // From here on a lookup through the locator finds nothing that this game registered. The
  // interface's own destructor has already ended its layers and their waits by then, while the
  // lookups still worked.
  Locator().Clear();
  ReleaseApis();
}

// The stages call this from their catch blocks and then return, so the start goes on with whatever
// comes next. The step's name goes into both records: a failure in "LoadTexts" would be logged as
// "LoadTexts failed" and sent with that step's name.
void Root::ReportStartIssue(std::string_view step, const std::exception_ptr& failure) const {
  logger.Error(std::string(step) + " failed", failure);
  // Before the analytics service exists the failure is only logged.
  if (analyticsService) {
    analyticsService->Send(StartIssue("Root", std::string(step), failure));
  }
}

// Handles the hub's changes of state, once InitializePlatformServices has added it. Only a refused
// log-in and a lost connection become events; the other states pass without one.
void Root::OnConnectionChanged(ConnectionState state, const std::string& messageKey) const {
  if (!analyticsService) {
    return;
  }
  if (state == ConnectionState::LogInFailed) {
    analyticsService->Send(ConnectivityIssueEvent("LogInFailed", "", messageKey));
  } else if (state == ConnectionState::LostConnection) {
    analyticsService->Send(ConnectivityIssueEvent("LostConnection", "", messageKey));
  }
}

// Called from PreInitialize once the application has loaded, and before the interface's overlay is
// given the service. The milliseconds run from just before the application's load to this call, so
// they include making the asset manager and initialising the quality settings.
void Root::CreateAnalyticsService(std::int64_t startedMilliseconds) {
  analyticsService = std::make_shared<Kestro::KsAnalyticsService>(
      Kestro::KsAnalyticsService::Dependencies{
          .Clock = &settings.Clock,
          .MainThread = &mainThread,
          .IsMainThread = [this] { return mainThread.IsMainThread(); },
          .Consent = [] { return Ombrel::Core::GetService<Ombrel::IConsentService>().get(); },
          .FindSinks = [] { return LibrarySinks(); },
          .ServerCalls = [this]() -> Kestro::IServerAnalyticsCalls* {
            // The service is made before the client's APIs are, so this is asked at each use: null
            // until RegisterClientApis has run.
            return apis ? &apis->KsAnalytics->ServerCalls() : nullptr;
          },
          .ActiveMapId = [this]() -> std::optional<std::int64_t> {
            // Without APIs or an active map the answer is no id at all, which differs from an id
            // of zero.
            const auto* map = apis ? apis->Continent->ActiveMap() : nullptr;
            return map ? std::optional<std::int64_t>(map->Definition.DefinitionId) : std::nullopt;
          }},
      Kestro::KsAnalyticsServiceSettings{});
  analyticsService->Send(PerformanceEvent("InitializeAnalytics", static_cast<double>(startedMilliseconds)));
  // A device with no stored language counts as being in its first session. The question is put
  // here, before LoadTexts makes the texts over the same preferences; once a language has been
  // stored, later starts answer no.
  analyticsService->SetFirstSession(!settings.Preferences.HasKey(TextsApi::LanguagePreferenceKey));
  // The translator reads the root's performance logger and is kept by the service, so it relies on
  // the root being there whenever an event is translated.
  analyticsService->RegisterTranslator(
      [this](const Kestro::AAnalyticsEvent& event) { return TranslateAnalyticsEvent(event, performance); });
  RegisterDependency<Kestro::IAnalyticsService>(analyticsService);
  // What the engine logs reaches analytics, which reports the exceptions.
  engineLog = EngineLogCollector::Subscribe(
      [service = analyticsService](std::string_view message, std::string_view trace, EngineLogType type) {
        // The cast goes by number, so the two enums of log types have to agree. The handler holds
        // the service by a shared pointer, so the service stands for as long as the subscription
        // does.
        service->HandleLog(message, trace, static_cast<Kestro::LogEntryType>(type));
      });
}

// Makes the first parts in an order that the later ones need: the clock and the application, then
// assets and analytics, then the interface, then the publisher's library, and last the texts and
// fonts that come from it. A standard exception skips every step after the one that threw, so
// later stages may find members such as `gameInterface` null and have to check.
Task<> Root::PreInitialize() {
  try {
    performance.StartCold();
    performance.Start();
    // The server manager finds it here, and the client's parts run on it.
    if (settings.Monotonic != nullptr) {
      // A monotonic clock is optional in the settings; without one the game's time is made over
      // the given clock alone.
      time = std::make_shared<SynchronizedTime3>(settings.Clock, *settings.Monotonic);
    } else {
      time = std::make_shared<ClockFollowingTime>(settings.Clock);
    }
    RegisterDependency<ITimeSynchronized>(time);
    // Taken from the steady clock, so setting the machine's time during the load does not bend the
    // measured duration.
    const auto started = std::chrono::steady_clock::now();
    // Throws when the application does not start, and then nothing below is made.
    co_await LoadApplication();
    // The managers that start next find the content's assets here.
    assetManager = std::make_shared<AssetManager>(settings.Loop, settings.Assets,
                                                  settings.Loop.PersistentScene().CreateObject("Assets"));
    // Has to stand before the interface is made: GameInterface's constructor takes the asset
    // manager out of the locator for its pool.
    RegisterDependency<AssetManager>(assetManager);
    // Lent because the quality settings are a member of the root: the locator hands them out and
    // does not own them.
    LendDependency<DynamicQualitySettings>(quality);
    quality.Initialize();
    CreateAnalyticsService(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count());
    LendDependency<PerformanceLogger>(performance);
    // The constructor registers the pool, the navigation, the dialogs and its other managers with
    // the locator itself, so they can be looked up as soon as this line is done.
    gameInterface = std::make_unique<GameInterface>(settings.Loop, mainThread, settings.Pointer, Locator());
    if (settings.Devices != nullptr) {
      LendDependency<DeviceInput>(*settings.Devices);
    }
    gameInterface->Overlay().Initialize(assets, analyticsService);
    clipboard = MakeDesktopClipboard();
    // Detached, because the task waits for the start to come to rest, and this very function is
    // part of that start: awaiting it here would hold everything below back until the time limit
    // ran out. The clipboard is made first, as the task later hands it to the testers' overlay.
    Detach(MakeDeveloperTools());
    LendDependency<IWorldStage>(settings.World);
    LendDependency<WorldShowSwitch>(worldShown);
    gameInterface->Overlay().Cover(worldShown);
    // Both parts are optional in the settings and the handler needs both: the tap gives the point
    // and the hit test tells what lies under it. Without either, tooltips are told of no clicks.
    if (settings.Pointer != nullptr && settings.HitTest) {
      screenClicks = settings.Pointer->Tapped.Subscribe(
          [this](glm::vec2 point) { gameInterface->Tooltips().OnScreenClick(settings.HitTest(point)); });
    }
    LoadingOverlay& overlay = gameInterface->Overlay();
    overlay.Show();
    // No texts are loaded yet at this point, so the overlay starts without words.
    overlay.SetText("");
    overlay.SetPercentage(5, 5);
    // Has to come before the three steps below: the language and the texts use the library's
    // localization, and the fallback fonts come from one of its services.
    StartPublisherLibrary();
    // The stored language is made active first, so that the fonts set up below for the active
    // language are the ones the player needs.
    LoadSelectedLanguageFromPreferences();
    co_await LoadTexts();
    co_await SetupFallbackFonts();
    // The same name is marked again at the head of RegisterApis, so the pair encloses whatever
    // runs between the two stages. The figure is sent at the end of InitializePlatformServices.
    performance.Add("InitializeManagers");
  } catch (const std::exception&) {
    ReportStartIssue("PreInitialize", std::current_exception());
  }
}

// The debug menu holds this as a callback, so the facts are gathered anew each time it asks. The
// window's size, the frame rate and the quality level are passed on as functions for the same
// reason, and the player is null while no application is loaded.
SystemFacts Root::DebugSystemFacts() const {
  return GatherSystemFacts({.Player = application ? application->Game() : nullptr,
                            .CompanyName = "Lumex",
                            .ProductName = "Lumex",
                            .Version = std::string(ApplicationVersion),
                            .Platform = std::string(PlatformName),
                            .Device = settings.Device,
                            .Renderer = settings.Graphics.Renderer,
                            .TargetFrameRate = [&loop = settings.Loop] { return loop.TargetFrameRate(); },
                            .WindowPixels = settings.WindowPixels,
                            .QualityLevel = [this] { return static_cast<int>(quality.SelectedQualityLevel()); }});
}

// Tells MakeDeveloperTools when to stop waiting. Three seconds in, with the map's loading screen
// up, the answer is false; with an idle map screen and idle navigation it is true; at eight
// seconds it is true whatever is shown. Without an interface it is true at once, so that the wait
// ends.
bool Root::StartHasSettled(double secondsSinceLaunch) const {
  if (!gameInterface || secondsSinceLaunch >= DeveloperToolsLatestSeconds) {
    return true;
  }
  const ViewVortexManager& navigation = gameInterface->Navigation();
  const Displayable* shown = navigation.DisplayedDisplayable();
  // The navigation and the screen both have to be idle. The two loading screens are ruled out by
  // type, since an idle one still means that the start is under way.
  return navigation.State() == ViewVortexState::Idle && shown != nullptr && shown->State() == DisplayableState::Idle &&
         dynamic_cast<const LoadingState*>(shown) == nullptr && dynamic_cast<const MapLoadingState*>(shown) == nullptr;
}

// The tutorial's layer, the debug menu and the testers' overlay wait until the start has come to rest: the debug menu
// and the overlay take about as long to make as the rest of the interface together, the tutorial's layer about half as
// long as the loading screen, and the start is quicker without them. A step of the tutorial waits for its screen to
// stand idle, and no player or tester reaches for the tools before the map, or whatever screen the start stopped at,
// stands idle. A start that does not settle has them after some seconds all the same.
Task<> Root::MakeDeveloperTools() {
  // Frame by frame in the root's own task, which ends with the root.
  const double launched = settings.Loop.Time().RealTime;
  // The limit counts from the start of this task and not from the program's: begun at a real time
  // of 2.5 seconds, the tools are made at the first frame from 10.5 seconds on at the latest.
  while (!StartHasSettled(settings.Loop.Time().RealTime - launched)) {
    co_await settings.Loop.NextFrame();
  }
  // The wait also ends when there is no interface, and then there is nothing to make the tools in.
  if (!gameInterface) {
    co_return;
  }
  gameInterface->MakeOnboardingLayer();
  // Has to come before the two Attach calls below: TesterOverlay() and DebugMenu() reach for what
  // this call makes.
  gameInterface->MakeDeveloperTools();
  gameInterface->TesterOverlay().Attach({.Pointer = settings.Pointer,
                                         .Devices = settings.Devices,
                                         .CanvasSize = settings.CanvasSize,
                                         .Clipboard = clipboard.get(),
                                         .Application = {.ProductName = "Lumex",
                                                         .Version = std::string(ApplicationVersion),
                                                         .CompanyName = "Lumex",
                                                         .OperatingSystem = settings.Device.OperatingSystem,
                                                         .Region = settings.Device.Country,
                                                         .SystemLanguage = settings.Device.Language,
                                                         .InstallerName = packageManager.GetInstallerPackageName()},
                                         .Assets = &settings.Assets});
  gameInterface->DebugMenu().Attach({.Pointer = settings.Pointer,
                                     .PixelsPerUnit =
                                         [pixels = settings.WindowPixels, canvas = settings.CanvasSize] {
                                           // Either callback may be missing from the settings; a
                                           // missing one gives a window of no size or a canvas of
                                           // 1920 by 1080.
                                           const glm::ivec2 window = pixels ? pixels() : glm::ivec2(0);
                                           const glm::vec2 size = canvas ? canvas() : glm::vec2(1920, 1080);
                                           // Measured on the heights alone: a window 2160 pixels
                                           // high over a canvas 1080 units high gives 2160 / 1080
                                           // = 2 pixels to the unit. A height of zero on either
                                           // side, as without a window, gives 1 and avoids the
                                           // division.
                                           return window.y > 0 && size.y > 0 ? static_cast<float>(window.y) / size.y
                                                                             : 1.0f;
                                         },
                                     .AccessCodeSha256 = ReadDebugMenuSettings(settings.Content).accessCodeSha256,
                                     .Facts = [this] { return DebugSystemFacts(); }});
}

Task<> Root::LoadApplication() {
  auto made =
      std::make_shared<TrainsApplication>(ApplicationFlags::Android, std::vector<std::string>{"*"}, &settings.Loop,
                                          settings.Preferences, settings.Device, settings.Clock);
  const auto loaded =
      co_await ApplicationManager::LoadAsync(ApplicationEngine::OnUnhandledException, made, std::string(PlatformName));
  // Turned into an exception so that PreInitialize reports it and leaves the rest of its stage
  // undone.
  if (!loaded) {
    throw InvalidOperationError("The application did not start");
  }
  // Kept only now, so a non-null `application` means one that has loaded. The destructor, the
  // debug facts and the start-up services all rely on that.
  application = std::move(made);
}

// Describes the machine to the publisher's library and starts it. Much of the description is
// addresses of the root's members and of the settings' parts, so these have to stand for as long
// as the library uses them.
void Root::StartPublisherLibrary() {
  // A client given in the settings takes precedence; otherwise the root makes one of its own and
  // keeps it, so a second call does not replace one that is in use.
  if (!settings.Http && !libraryHttp) {
    libraryHttp = MakeQtHttpClient(mainThread);
  }
  const Ombrel::SdkPlatforms platforms{
      .Analytics = &analyticsPlatform,
      .RemoteConfig = &remoteConfigPlatform,
      .ConsentBridge =
          [this] {
            // The dialogs are looked up when a question has to be asked, and the lookup gives null
            // when there is no interface.
            return std::make_unique<DesktopUsercentricsProxy>(
                [this] { return gameInterface ? &gameInterface->Dialogs() : nullptr; }, settings.Preferences);
          },
      .AdvertisingId = nullptr,
      .Attribution = &attributionPlatform,
      .DevToDev = &devToDevPlatform,
      .Facebook = &facebookPlatform,
      .Gadsme = &gadsmePlatform,
      .ReportDevToDevId =
          [this](std::int64_t id) {
            // The id goes to the server only if the client's APIs stand when it arrives. The call
            // is detached, as nothing here waits for its answer.
            if (apis) {
              apis->KsAnalytics->ServerCalls().UpdateDevToDevId(id).Detach();
            }
          },
      .ApplicationVersion = std::string(ApplicationVersion),
      .Preferences = &settings.Preferences,
      .CrashReports = &crashReportPlatform,
      .ReviewFlow = &reviewFlowPlatform,
      .Http = settings.Http ? settings.Http : libraryHttp.get(),
      .Clock = &settings.Clock,
      .AppLinks = &appLinksPlatform,
      .Pointer = settings.Pointer,
      .Frames = &settings.Loop,
      .Fonts = settings.Fonts,
      .Assets = &settings.Assets,
      // Seven inches across or more makes a tablet, measured on the window's pixels and its screen's density.
      .IsTablet =
          [pixels = settings.WindowPixels, density = settings.DotsPerInch] {
            // Measured whenever the library asks, so the answer follows the window's size and
            // screen of that moment. A missing callback counts as zero.
            const glm::ivec2 size = pixels ? pixels() : glm::ivec2(0);
            const glm::vec2 dots = density ? density() : glm::vec2(0);
            return Ombrel::IsTabletDisplay(static_cast<float>(size.x), static_cast<float>(size.y), dots.x, dots.y);
          },
      .SystemLanguage = std::string(Ombrel::LanguageOfCode(settings.Device.Language)),
      .DeviceLanguage = settings.Device.Language,
      .DeviceCountry = settings.Device.Country,
      .ApplicationIdentifier = std::string(ApplicationIdentifier),
      .ConfigReplacements = ReadConfigReplacements(settings.Content),
      .CrossPromo = {.Http = nullptr,
                     .Loop = nullptr,
                     .Packages = &packageManager,
                     .Reachability = &networkReachability,
                     .Region = settings.Device.Country,
                     .DeviceModel = settings.Device.Model,
                     .OperatingSystem = settings.Device.OperatingSystem,
                     .Screen =
                         [pixels = settings.WindowPixels] {
                           const glm::ivec2 size = pixels ? pixels() : glm::ivec2(0, 0);
                           // A size counts only with both sides above zero: 1280 by 720 is passed
                           // on, while 0 by 720 becomes the default size, as does a window that
                           // cannot be measured.
                           if (size.x <= 0 || size.y <= 0) {
                             return Ombrel::CrossPromo::ScreenSize{};
                           }
                           return Ombrel::CrossPromo::ScreenSize{size.x, size.y};
                         },
                     .Links = settings.Links}};
  Ombrel::StartShippedLibrary(platforms, settings.DataFolder, GeneratedFolder());
  // The outcome is asked of the library, as the call above hands none back. The exception ends
  // PreInitialize here, before the language and the texts, which could not be had without the
  // library.
  if (!Ombrel::Core::IsInitialized()) {
    throw InvalidOperationError("The publisher's library did not start");
  }
  FollowAdImpressions();
  if (analyticsService) {
    analyticsService->SetConsentServiceIdentifier(LibraryConsentServiceIdentifier());
  }
}

// Passes the ads' impressions on to analytics and keeps doing so when the library starts again,
// since the advertisements service found then may be another one.
void Root::FollowAdImpressions() {
  const auto follow = [this] {
    // The old subscription goes first, so that no impression is told twice when the same service
    // is found again. If the ads or analytics are missing, none is left until the next successful
    // start.
    adImpressions.Reset();
    const auto ads = Ombrel::Core::GetService<Ombrel::IAdvertisementsService>();
    if (!ads || !analyticsService) {
      return;
    }
    // The handler holds the analytics service itself, so it does not reach through the root when
    // an impression comes.
    adImpressions =
        ads->AdImpression.Subscribe([service = analyticsService](const Ombrel::AdImpressionInfo& impression) {
          service->AdImpression(impression.AdNetwork, impression.Revenue, impression.Placement, impression.AdUnitId);
        });
  };
  // Called once by hand because the library is already running when StartPublisherLibrary gets
  // here; the subscription below is for the starts that follow.
  follow();
  libraryStarted = Ombrel::Core::InitializationSucceeded().Subscribe(follow);
}

void Root::LoadSelectedLanguageFromPreferences() {
  // Without a stored choice the language that the library picked stays active.
  if (!settings.Preferences.HasKey(TextsApi::LanguagePreferenceKey)) {
    return;
  }
  const auto localization = Ombrel::Core::Localization();
  const std::string name = settings.Preferences.GetString(TextsApi::LanguagePreferenceKey);
  // The stored value is a language's name. One that the localization does not know gives null and
  // leaves the active language as it is.
  if (const Ombrel::Language* language = localization->GetLanguage(name)) {
    localization->SetActiveLanguage(language);
  }
}

Task<> Root::LoadTexts() {
  // The texts come with the publisher's library, before any screen can open a dialog, so that no dialog ever shows
  // its keys or nothing for want of them.
  auto texts = std::make_shared<TextsApi>(*Ombrel::Core::Localization(), settings.Preferences);
  // Registered only after the load, so whoever finds the texts in the locator finds them loaded.
  co_await texts->Load();
  RegisterDependency<ITextsApi>(texts);
  // The dialogs get a bare pointer; once this function ends, the locator's registration is what
  // holds the texts.
  gameInterface->Dialogs().SetTexts(texts.get());
}

Task<> Root::SetupFallbackFonts() {
  // The service is optional; without it the fonts stay as they are.
  if (const auto fonts = Ombrel::Core::GetService<Ombrel::ILocalizationExtensionService>()) {
    co_await fonts->SetupFallbackFonts(Ombrel::ExistingFonts::Clear, Ombrel::FontsToAdd::ActiveLanguage);
  }
}

// The APIs come first, because the managers and the notifications made after them read `apis`. A
// failure in one step skips the ones after it.
Task<> Root::RegisterApis() {
  try {
    // The second of the two marks for this name; the first stands at the end of PreInitialize.
    performance.Add("InitializeManagers");
    logger.Debug("register apis");
    performance.Add("RegisterApis");
    RegisterClientApis();
    CreateScreenManagers();
    co_await CreateNotifications();
    // The second mark closes the step, so it has to come before the line that sends the step's
    // figure.
    performance.Add("RegisterApis");
    SendPerformanceEvent("RegisterApis");
  } catch (const std::exception&) {
    ReportStartIssue("RegisterApis", std::current_exception());
  }
}

Task<> Root::CreateNotifications() {
  const auto texts = Locator().TryGet<ITextsApi>();
  notifications = std::make_unique<GameNotifications>(
      settings.Notifications, settings.Preferences, settings.Clock,
      TrainsLocalNotificationHandler::Sources{
          .Definitions = [this]() -> const VersionContent* {
            // The handler asks for the definitions and the texts at the time it schedules, so it
            // gets those of that moment, or null for what is not there.
            return apis ? &apis->VersionContent->Content() : nullptr;
          },
          .Texts = [this]() -> const ITextsApi* { return Locator().TryGet<ITextsApi>().get(); }},
      texts.get());
  // Awaited before the registration, so screens do not find a manager that is still initialising.
  co_await notifications->Initialize();
  RegisterDependency<LocalNotifications::LocalNotificationsManager>(notifications->Manager());
}

// Makes the client's APIs and hands them to the locator. It relies on the time made in
// PreInitialize and on the hub and the storage of the communication part, all of which it uses
// without a check.
void Root::RegisterClientApis() {
  const auto hub = Locator().Get<ICommunicationHub>();
  FrameLoop& loop = settings.Loop;
  const ClientServices services{.Hub = *hub, .Clock = *time, .MainThread = mainThread, .Wait = RealTimeDelay(loop)};
  // Made before the APIs, which are built with a reference to it. The root owns both.
  versions = std::make_unique<ClientVersionHelper>(settings.Preferences, std::string(ApplicationVersion));
  LendDependency<ClientVersionHelper>(*versions);
  apis = std::make_unique<ClientApis>(services, *versions, *communication.Storage(),
                                      settings.DataFolder / std::string(VersionContentApi::CacheFileName),
                                      analyticsService, std::string(ApplicationVersion), &settings.Preferences);
  RenewContentOfOtherKinds(settings.Preferences, *communication.Storage());
  // The loading restores the definitions from the local copy a frame or two from now; it is read meanwhile.
  apis->VersionContent->ReadLocalDataAhead();
  // Screens take the game's time from here.
  RegisterDependency<IClock>(std::shared_ptr<IClock>(time));
  // Dialogs that the interface configuration turns off are refused from here on.
  if (gameInterface) {
    // The dialogs get a bare pointer into the APIs. The destructor drops the interface before it
    // releases the APIs, and this pointer is one reason for that order.
    gameInterface->Dialogs().SetValidator(apis->UiConfig.get());
  }
  // The table tells how each API is registered: a row with an update event goes through
  // RegisterApi, which receives the event together with the registering function; a row without
  // one is simply put into the locator.
  for (const ClientApiTable::Row& row : apis->Table.Rows()) {
    if (row.Updated) {
      RegisterApi(row.Updated, row.Register);
    } else {
      row.Register(Locator());
    }
  }
  // The screens' ways to a missing resource ask the producing kinds over these APIs.
  RegisterDependency<ResourceProducerKinds>(std::make_shared<ResourceProducerKinds>(ResourceProducers()));
}

// Sends the measured time of a step that has been marked. Reading the figure is inside the try as
// well, so a missing or failing measurement is logged and does not end the stage that called.
void Root::SendPerformanceEvent(std::string_view step) const {
  if (!analyticsService) {
    return;
  }
  try {
    analyticsService->Send(PerformanceEvent(std::string(step), performance.GetTimeInMilliseconds(step)));
  } catch (const std::exception&) {
    logger.Error("SendPerformanceEvent failed", std::current_exception());
  }
}

// Opens the session before anything else, so the startup event goes out ahead of this stage's
// measured steps. A failure skips the rest of the stage, including the handler for the
// connection's state.
Task<> Root::InitializePlatformServices() {
  // The publisher's library started with the application, since the texts need it. The install referrer is asked on
  // phones only.
  try {
    StartAnalyticsSession();
    performance.Add("InitializeKestroSdk");
    Kestro::Marvik::StartMarvik({.Preferences = &settings.Preferences,
                                 .Loop = &settings.Loop,
                                 .DeviceRegion = [region = settings.Device.Country] { return region; }});
    performance.Add("InitializeKestroSdk");
    SendPerformanceEvent("InitializeKestroSdk");
    // The overlay is told before the wait below, which can last several rounds of five seconds
    // when the fetch fails.
    if (gameInterface) {
      gameInterface->Overlay().SetText(LoadingOverlayConstants::CONNECTING_TO_SERVER_TEXT);
      gameInterface->Overlay().SetPercentage(10, 4);
    }
    performance.Add("LoadRemoteConfig");
    // Handles its own failures, so the steps below run whether or not a configuration was fetched.
    co_await LoadRemoteConfig();
    performance.Add("LoadRemoteConfig");
    SendPerformanceEvent("LoadRemoteConfig");
    if (const auto hub = Locator().TryGet<ICommunicationHub>()) {
      // The handler is added after the wait for the configuration; changes of state before this
      // point do not reach analytics through it.
      hub->AddStateHandler(
          [this](ConnectionState state, const std::string& messageKey) { OnConnectionChanged(state, messageKey); });
    }
    // Both marks of this name have to be set by now: the first in PreInitialize, the second in
    // RegisterApis.
    SendPerformanceEvent("InitializeManagers");
  } catch (const std::exception&) {
    ReportStartIssue("InitializePlatformServices", std::current_exception());
  }
}

// Sets the standard data and the vendors' user properties first and sends the startup event last,
// so they are in place when it goes out. Each vendor is optional and is passed over when the
// library lacks it.
void Root::StartAnalyticsSession() {
  if (!analyticsService) {
    return;
  }
  analyticsService->SetStandardData(Kestro::StandardHeaderData{.ClientVersion = std::string(ApplicationVersion)});
  const std::string environment = communication.ServerType();
  if (const auto firebase = Ombrel::Core::GetService<Ombrel::IFirebaseService>()) {
    firebase->SetUserPropertyString("Environment", environment);
  }
  if (const auto devToDev = Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>()) {
    devToDev->SetUserProperty("Environment", environment);
    devToDev->SetUserProperty("DynamicQualityLevel", static_cast<std::int32_t>(quality.SelectedQualityLevel()));
    // The level set above is only the present one; this passes on later changes. The vendor is
    // looked up at each change and not held, so the handler finds the one that is current then.
    qualityForVendor = quality.QualityLevelChanged.Subscribe([](DynamicQualityLevel level) {
      if (const auto vendor = Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>()) {
        vendor->SetUserProperty("DynamicQualityLevel", static_cast<std::int32_t>(level));
      }
    });
  }
  analyticsService->Send(
      Kestro::GameStartupEvent::FromDeviceInfo(StartupDeviceInfo(settings.Device, settings.Graphics)));
}

// Tries until a configuration is there or the attempts run out, and returns normally either way,
// so the start goes on with whatever values RemoteConfigValue can find.
Task<> Root::LoadRemoteConfig() {
  try {
    const auto service = Ombrel::Core::GetService<Ombrel::IFirebaseRemoteConfigService>();
    if (!service) {
      co_return;
    }
    Ombrel::FirebaseRemoteConfig& fetcher = service->Fetcher();
    while (true) {
      // Asked at the head of each round, so a configuration that arrived during the wait ends the
      // loop without another fetch.
      if (fetcher.IsInitialized() && fetcher.IsRemoteConfigLoaded()) {
        co_return;
      }
      ++loadRemoteConfigAttempts;
      const auto fetched = co_await fetcher.FetchRemoteConfigAsync();
      if (fetched) {
        logger.Debug("Firebase Remote Config loading succeeded");
        co_return;
      }
      logger.Error("Firebase Remote Config loading failed");
      logger.Error(fmt::format("Waiting for Firebase Remote Config has expired or failed. Retrying times: {}..",
                               loadRemoteConfigAttempts));
      // Counted in real time, so the pause does not depend on how the game's own time runs.
      co_await settings.Loop.Delay(TimeSpan::FromMilliseconds(5000), TimeKind::Real);
      // Checked after the wait and with a strict comparison. If the maximum were 3 and the count
      // began at 0, the third failure would give 3 > 3, false, and a fourth attempt would follow;
      // its failure gives 4 > 3 and ends the loop after four fetches and four waits.
      if (loadRemoteConfigAttempts > loadRemoteConfigMaxAttempts) {
        logger.Error(fmt::format("Tried {} times. Skipping remote config", loadRemoteConfigAttempts));
        // Set back so that a later call has its full number of attempts.
        loadRemoteConfigAttempts = 0;
        co_return;
      }
    }
  } catch (const std::exception&) {
    ReportStartIssue("LoadRemoteConfig", std::current_exception());
  }
}

// The order carries data: InitializeFsm sets `mapScreen`, SetupEnvironment puts it into the
// start-up services, and the loading screen is shown only after both.
Task<> Root::PostInitialize() {
  try {
    co_await ARoot::PostInitialize();
    // This step and the next catch their own standard exceptions, so the loading screen is still
    // shown when one of them has failed.
    performance.AddFunction([this] { InitializeFsm(); }, "InitializeFsm");
    performance.AddFunction([this] { SetupEnvironment(); }, "SetupEnvironment");
    performance.AddFunction(
        [this] {
          if (gameInterface) {
            // Set before the call, so it holds even if showing the screen throws.
            reachedLoadingScreen = true;
            gameInterface->Navigation().ShowDisplayable(ScreenNames::Loading);
          }
        },
        "Root_SwitchTo_LoadingState");
  } catch (const std::exception&) {
    logger.Error("PostInitialize failed", std::current_exception());
  }
}

void Root::InitializeFsm() {
  try {
    logger.Debug("register states");
    if (gameInterface) {
      // What this gives is handed to the start-up services later; without an interface no screens
      // are registered and the member keeps its earlier value.
      mapScreen = RegisterScreens(gameInterface->Navigation());
    }
  } catch (const std::exception&) {
    ReportStartIssue("InitializeFsm", std::current_exception());
  }
}

namespace {

// Sends the map's events to analytics once there are any.
template <typename Event>
std::function<void(const Event&)> SendThrough(std::shared_ptr<Kestro::KsAnalyticsService> service) {
  // Made once for each type of event that the map's world sends. The function holds the service by
  // a shared pointer, and a null service makes it drop the events, so the world does not have to
  // check.
  return [service = std::move(service)](const Event& event) {
    if (service) {
      service->Send(event);
    }
  };
}

}  // namespace

// Needs what the earlier stages made. The map's world comes first, then the handling of connection
// errors, then the services that the loading screen works with; a failure leaves out the steps
// after it.
void Root::SetupEnvironment() {
  try {
    logger.Debug("setup environment");
    // Checked once here for the helpers below, which use both without asking again. The exception
    // is caught in this function and reported as a start issue.
    if (!apis || !gameInterface) {
      throw InvalidOperationError("The environment needs the client and the interface");
    }
    SetupMapWorld();
    SetupConnectionErrors();
    RegisterStartupServices();
    // The overlay's foot tells the game's version and the server it plays on from the loading's first frame.
    if (auto* version = gameInterface->Overlay().Object().Get<VersionWidget>()) {
      version->SetVersion(ApplicationVersion, communication.ServerType());
    }
  } catch (const std::exception&) {
    ReportStartIssue("SetupEnvironment", std::current_exception());
  }
}

// Gathers what the map's world is built from. It uses `apis` and `gameInterface` unchecked, so it
// may be called only behind SetupEnvironment's check. The frame rate and audio managers are passed
// as bare pointers, which are null if CreateScreenManagers did not get as far as making them.
MapWorld::Settings Root::MapWorldSettings() {
  return MapWorld::Settings{
      .Loop = settings.Loop,
      .Stage = settings.World,
      .Clock = settings.Clock,
      .Definitions = *apis->Definitions,
      .Mines = apis->Mines->Mines(),
      .Kinds = MapEnvironmentKinds(Locator(), &settings.Preferences),
      .LiveOps = apis->LiveOps.get(),
      .DepotSlots =
          [depot = apis->TrainStations.Shared()] {
            // The list is built at each call, so slots added later are seen. It holds the slots'
            // own indices in the depot's order, not their places in the list.
            std::vector<int> slots;
            for (const TrainSlot& slot : depot->GetSlots()) {
              slots.push_back(slot.SlotIndex);
            }
            return slots;
          },
      .Chest = std::make_shared<ChestApiSource>(
          *apis->Chests, settings.Clock, [] { return CommonLocator::Global().TryGet<AdsManager>(); },
          [] { return CommonLocator::Global().TryGet<DialogManager>(); }),
      .NextOnboardingStep = [onboarding =
                                 apis->Onboarding.Shared()] { return std::int64_t{onboarding->GetNextStepId()}; },
      .Quality = &quality,
      .Pointer = settings.Pointer,
      .Canvas = &gameInterface->Canvas(),
      .Pool = &gameInterface->Pool(),
      .CanvasSize = settings.CanvasSize,
      .Framerate = framerate.get(),
      .SendZoomEvent = SendThrough<ZoomAnalyticsEvent>(analyticsService),
      .SendSpawnTrainIssue = SendThrough<SpawnTrainIssueEvent>(analyticsService),
      .Audio = audio.get(),
      .Sounds = &settings.Assets,
      .WorldFolder = ContentFolder() / "world",
      .ModelsFolder = ContentFolder() / "models",
      .Seed = 1};
}

void Root::SetupMapWorld() {
  // One object is registered under five types below, so a user asks only for the side of the world
  // it needs, and all of them reach the same map.
  mapWorld = std::make_shared<MapWorld>(MapWorldSettings());
  RegisterDependency<MapWorld>(mapWorld);
  RegisterDependency<IOnboardingWorldActions>(mapWorld);
  RegisterDependency<IOnboardingCameraAction>(mapWorld);
  RegisterDependency<IEnvironmentComponent>(mapWorld);
  RegisterDependency<IDestinationWorld>(mapWorld);
  // A finished site's mini-zone opens in the continent's copy, which tells the map on screen.
  apis->Constructions->SetMap(
      {.Stages = mapWorld.get(), .Destinations = mapWorld.get(), .Zones = &apis->Continent->ZoneUnlocker()});
  // The continent and the constructions get bare pointers to the world, which the root holds by
  // its shared pointer.
  apis->Continent->SetZoneManager(mapWorld.get());
}

void Root::SetupConnectionErrors() {
  const auto hub = Locator().Get<ICommunicationHub>();
  connectionErrors = std::make_shared<ConnectionErrorManager>(
      ConnectionErrorManager::Services{
          .Dialogs = gameInterface->Dialogs(),
          .Hub = *hub,
          .MainThread = mainThread,
          .Loop = settings.Loop,
          .RestartServer = [this]() -> Task<> { return communication.Connection()->RestartServer(false, nullptr); },
          .Quit = [this] { settings.Loop.Quit(); },
          // In play the game is loaded again from the server. A loading screen reads it all anyway after lost
          // answers; one that read an answer it could not use stops, and says so, until the player tries again.
          .Resynchronize =
              [this](Resynchronization cause) {
                // The screen is looked at when the doubt arises. There are three ways out: in
                // play, the game reloads; on a loading screen with an unreadable answer, a notice
                // offers the reload; on a loading screen with another cause, nothing is done.
                auto& navigation = gameInterface->Navigation();
                const Displayable* shown = navigation.DisplayedDisplayable();
                // A cast of null gives null, so having no screen at all counts as being in play
                // and leads to a reload.
                if (dynamic_cast<const LoadingState*>(shown) == nullptr &&
                    dynamic_cast<const MapLoadingState*>(shown) == nullptr) {
                  logger.Warning("What the client holds of the server is not sure: loading the game again from it");
                  navigation.Reload();
                } else if (cause == Resynchronization::AnswerUnreadable) {
                  // Detached because this callback cannot wait; the reload happens only when the
                  // notice calls back.
                  Detach(
                      connectionErrors->ShowLoadingStopped(LoadingStoppedByAnswer(Locator().TryGet<ITextsApi>().get()),
                                                           [this] { gameInterface->Navigation().Reload(); }));
                }
              }},
      &gameInterface->ConnectionNotice());
  // A call of its own after the assignment: the callback above reaches the manager through the
  // member, which is still empty while the constructor runs.
  connectionErrors->Initialize();
  RegisterDependency<ConnectionErrorManager>(connectionErrors);
}

// Registers what the settings dialog and the loading screen need of the root. It runs after
// InitializeFsm, since `mapScreen` is taken as it is now. The callbacks look up the vendors at
// each call, and ApplyContent copies new definitions into the set that the APIs already hold and
// does not replace the set.
void Root::RegisterStartupServices() {
  RegisterDependency<SettingsPlatform>(
      std::make_shared<SettingsPlatform>(SettingsPlatform{.Storage = *communication.Storage(),
                                                          .SignIn = signIn,
                                                          .LoginProvider = communication.LoginProvider(),
                                                          .ServerType = communication.ServerType(),
                                                          .ApplicationVersion = std::string(ApplicationVersion)}));
  // Both the application and its game may be missing; the country is then an empty text.
  const auto game = application ? application->Game() : nullptr;
  RegisterDependency<StartupServices>(std::make_shared<StartupServices>(
      StartupServices{.Preferences = settings.Preferences,
                      .Storage = *communication.Storage(),
                      .SignIn = signIn,
                      .LoginProvider = communication.LoginProvider(),
                      .Server = *communication.Connection(),
                      .Performance = performance,
                      .Downloads = assets,
                      .Links = settings.Links != nullptr ? *settings.Links : noLinks,
                      .ServerType = communication.ServerType(),
                      .ApplicationVersion = std::string(ApplicationVersion),
                      .ApplicationIdentifier = std::string(ApplicationIdentifier),
                      .VendorId = settings.Device.UniqueIdentifier,
                      .Platform = "Android",
                      .Country = game && game->Country() ? *game->Country() : std::string(),
                      .OnGetUser =
                          [this](Id userId) {
                            if (application) {
                              application->OnGetUser(userId);
                            }
                          },
                      .ApplyContent = [this] { CopyDefinitions(apis->VersionContent->Content(), *apis->Definitions); },
                      .MapScreen = mapScreen,
                      .RemoteValue = [](std::string_view key) { return RemoteConfigValue(key); },
                      .AnalyticsVendorReady =
                          [] {
                            const auto vendor = Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>();
                            // Ready means that the vendor's library and its configuration have
                            // both been initialised; a missing vendor counts as not ready.
                            return vendor && vendor->IsSDKInitialized() && vendor->IsConfigInitialized();
                          },
                      .ExperimentValue = [](std::string_view key) -> std::optional<std::string> {
                        const auto vendor = Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>();
                        // A missing vendor and a key that the vendor lacks look the same to the
                        // loading. The ads manager, made below, is told the two apart.
                        return vendor ? vendor->RemoteConfigValue(key) : std::nullopt;
                      }}));
}

// Makes the managers that the screens find in the locator, each after those it is built with: the
// frame rate manager before its analytics, the audio before the music, the ads before the
// purchases. It uses `apis` unchecked, so RegisterClientApis has to have run.
void Root::CreateScreenManagers() {
  FrameLoop& loop = settings.Loop;
  framerate = std::make_shared<FramerateManager>(loop, settings.Preferences, SmoothFramerate, LowFramerate);
  framerate->Initialize();
  RegisterDependency<FramerateManager>(framerate);
  // Idle until the map first shows, then reported after its first minute and every five minutes; each interval's
  // median may lower the drawing quality chosen at start-up.
  frameRates = std::make_shared<FrameRateAnalyticsManager>(loop, analyticsService.get(), *framerate,
                                                           std::vector<float>{60, 300});
  // The subscription is kept in a member, as the samples come for as long as the game runs.
  frameRateSamples =
      frameRates->OnSampleCollected.Subscribe([this](float median) { quality.OnFrameRateSample(median); });
  RegisterDependency<FrameRateAnalyticsManager>(frameRates);
  // The callback draws one of `count` choices. With a count of zero or less it gives 0 without a
  // draw. The same generator serves the particles below, so the draws of the two share one
  // sequence.
  audio = std::make_shared<Audio::AudioManager>(
      loop, settings.Preferences, [this](int count) { return count > 0 ? interfaceChance.Next(count) : 0; });
  audio->Initialize();
  RegisterDependency<Audio::AudioManager>(audio);
  PlayMusic();
  // The locator hands these out to the screens; they stay the root's.
  LendDependency<Preferences>(settings.Preferences);
  RegisterDependency<OnboardingEvolutionTutorialService>(
      std::make_shared<OnboardingEvolutionTutorialService>(EvolutionTutorialServices{
          .Preferences = Locator().TryGet<Preferences>(),
          // The client's parts are the root's to end: the service only looks at them while they stand.
          .MapNumberOf = [continent = std::weak_ptr<ContinentApi>(apis->Continent.Shared()),
                          definitions =
                              std::weak_ptr<DefinitionSet>(apis->Definitions.Shared())](Id trainDefinitionId) {
            // Both parts have to be locked for the length of the lookup. If either has gone, or no
            // map is found for the train, the answer is 0.
            const auto maps = continent.lock();
            const auto known = definitions.lock();
            const MapDefinition* map =
                maps && known ? MapHelper::GetTrainMap(maps->Continent().get(), *known, trainDefinitionId) : nullptr;
            return map != nullptr ? map->MapNumber : 0;
          }}));
  LendDependency<IGameAnalytics>(apis->Analytics);
  // The shared pointer points at the content but shares ownership with the API that contains it,
  // so the content stands as long as someone holds it. The cast only fits the locator's type: the
  // API gives the content out as const, and holders are to read it and not write it.
  RegisterDependency<VersionContent>(std::shared_ptr<VersionContent>(
      apis->VersionContent.Shared(), const_cast<VersionContent*>(&apis->VersionContent->Content())));
  ads = std::make_shared<AdsManager>(AdsManagerParts{
      .Store = settings.Preferences,
      .Clock = settings.Clock,
      .Analytics = apis->Analytics,
      .RemoteValue = [](std::string_view key) { return RemoteConfigValue(key); },
      .ExperimentValue = [](std::string_view key) -> std::optional<Lumex::ExperimentValue> {
        // Three answers are told apart: nothing when there is no vendor, a value marked as remote
        // when the vendor has the key, and a default ExperimentValue when it does not.
        const auto vendor = Ombrel::Core::GetService<Kestro::DevToDevAnalyticsService>();
        if (!vendor) {
          return std::nullopt;
        }
        if (auto value = vendor->RemoteConfigValue(key)) {
          return Lumex::ExperimentValue{.Value = std::move(*value), .Source = ExperimentValueSource::Remote};
        }
        return Lumex::ExperimentValue{};
      },
      .Toast =
          [this](std::string_view key, AdToast type) {
            // Looked up when the toast is shown; without texts the key itself is shown.
            const auto texts = Locator().TryGet<ITextsApi>();
            gameInterface->Toasts().ShowToast(texts ? texts->GetText(key) : std::string(key),
                                              type == AdToast::Error ? ToastType::Error : ToastType::Default);
          },
      .PlayerLevel = [levels = apis->PlayerLevel.Shared()] { return levels->Level(); },
      .IsPayer = [store = apis->Store.Shared()] { return store->IsPayer(); }});
  RegisterDependency<AdsManager>(ads);
  // The callback holds the ads manager by a shared pointer, so it stands for as long as the
  // purchases may call it.
  purchases =
      std::make_shared<PurchaseHelper>(*apis->Store, [ads = ads](std::string placement, std::function<void()> watched) {
        ads->ShowAd(std::move(placement), std::move(watched));
      });
  purchaseFailures = purchases->PurchaseFailed.Subscribe([this](const std::string& error) {
    if (gameInterface) {
      // The failure is taken as a text's key and translated when texts are there; otherwise it is
      // shown as it came.
      const auto texts = Locator().TryGet<ITextsApi>();
      gameInterface->Toasts().ShowToast(texts ? texts->GetText(error) : error, ToastType::Error);
    }
  });
  purchases->SetConfirmation([this](const StoreItemModel& model, std::int32_t priceIndex) -> Task<bool> {
    // Without an interface there is no dialog to ask in, and the answer is yes at once.
    if (!gameInterface) {
      return CompletedTask(true);
    }
    const ShopItemServices asked{.Definitions = apis->Definitions.get(), .Texts = Locator().TryGet<ITextsApi>().get()};
    return AskToConfirmPurchase(&gameInterface->Dialogs(), asked, model, priceIndex);
  });
  RegisterDependency<PurchaseHelper>(purchases);
  RegisterDependency<ShopViewManager>(
      std::make_shared<ShopViewManager>(*apis->Store, settings.Clock, &settings.Preferences));
  topBar = std::make_shared<CurrencyWidgetsManager>();
  RegisterDependency<CurrencyWidgetsManager>(topBar);
  if (gameInterface) {
    // Rewards fly over the screens and windows, under the loading overlay and the dialogs.
    SceneObject& flights = loop.Instantiate("ScreenLayer", &gameInterface->Canvas());
    flights.SetName("Particles");
    // When this runs, the canvas's first layers are the screens at 0, the windows at 1 and the
    // loading overlay at 2. Taking place 2 puts the flights right above the windows and moves the
    // overlay to 3 and the dialogs to 4. The number has to follow any change to that order in
    // GameInterface.
    flights.SetSiblingIndex(2);
    particleEmitter =
        std::make_unique<ParticleEmitterComponent>(gameInterface->Pool(), flights, [this](float low, float high) {
          // Spreads a draw over the range asked for: from 2 to 6, a draw of 0.25 gives 2 + 4 *
          // 0.25 = 3.
          return low + (high - low) * static_cast<float>(interfaceChance.NextDouble());
        });
    // Built over the emitter by reference, so the emitter is made first and both are kept by the
    // root.
    particles = std::make_shared<ParticleManager>(*particleEmitter, apis->VersionContent->Content());
    RegisterDependency<ParticleManager>(particles);
  }
}

void Root::PlayMusic() {
  // The song takes tens of milliseconds to decode, so it is read beside the start-up and plays once it is there.
  auto decoded = audio->LoadClipInBackground(settings.Assets, std::string(MusicKey), mainThread);
  // The task takes the manager as a weak pointer, made from the shared one here, so music that is
  // still being decoded does not hold the audio back when the game ends.
  Detach(PlayWhenDecoded(std::move(decoded), audio));
}

}  // namespace Tavrin::Lumex

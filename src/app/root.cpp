#include "app/root.h"

#include "app/start_events.h"
#include "base/file_system.h"
#include "base/paths.h"
#include "engine/scene/frame_loop.h"
#include "framework/local_server.h"
#include "kernel/application_manager.h"
#include "platform/preferences.h"
#include "sdk/core.h"
#include "sdk/localization.h"
#include "sdk/remote_config.h"
#include "sdk/services.h"
#include "sdk/texts.h"

namespace Tavrin::Lumex {

namespace {

// The platform the services are told of, whatever the machine.
constexpr std::string_view PlatformName = "android";

std::vector<std::filesystem::path> ShippedDefinitionFolders() {
  return {ContentFolder() / "definitions"};
}

}  // namespace

CommunicationHubManager::CommunicationHubManager(CommonLocator& locator, const RootSettings& settings,
                                                 DispatcherThreading& mainThread)
    : locator(locator), settings(settings), mainThread(mainThread), random(settings.Clock.UtcNow().Ticks()) {}

CommunicationHubManager::~CommunicationHubManager() = default;

Task<> CommunicationHubManager::Initialize() {
  environment.emplace(ServerEnvironment{.Files = RealFileSystem(),
                                        .SaveFolder = settings.DataFolder,
                                        .DefinitionFolders = ShippedDefinitionFolders(),
                                        .Clock = settings.Clock,
                                        .Random = random,
                                        .Analytics = serverAnalytics,
                                        .Worker = serverWorker,
                                        .UserUniqueId = settings.Device.UniqueIdentifier,
                                        .ClientVersion = std::string(ApplicationVersion),
                                        .ApplicationVersion = std::string(ApplicationVersion),
                                        .MachineName = settings.Device.Name});
  server = std::make_unique<GameServer>(*environment);
  FrameLoop& loop = settings.Loop;
  // The hub's waits are frames of the game, so a paused game does not time its requests out.
  Delay delay = [&loop](TimeSpan span, CancellationToken) { return loop.Delay(span, TimeKind::Real); };
  hub = std::make_shared<CommunicationHub>(settings.Clock, mainThread, std::move(delay),
                                           std::make_unique<InProcessCommunicationLayer>(server->Server()));
  locator.Register<ICommunicationHub>(hub);
  return ASceneObjectManager::PostInitialize();
}

Root::Root(CommonLocator& locator, RootSettings settings, DispatcherThreading& mainThread)
    : ARoot(locator, {&communication}),
      settings(std::move(settings)),
      performance(this->settings.Clock),
      quality(this->settings.Preferences, ShippedQualityRules(), QualityDevice::From(this->settings.Device),
              [&world = this->settings.World](DynamicQualityLevel level) {
                world.SetQuality(static_cast<QualityLevel>(level));
              }),
      communication(locator, this->settings, mainThread),
      mainThread(mainThread),
      remoteConfigPlatform(Ombrel::ReadRemoteConfigSettings(ContentFolder() / "config" / "remote_config.json")) {}

Root::~Root() {
  if (application) {
    ApplicationManager::Unload(application);
  }
}

void Root::ReportStartIssue(std::string_view step, const std::exception_ptr& failure) const {
  logger.Error(std::string(step) + " failed", failure);
  std::string message;
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    message = error.what();
  }
  // Before the analytics service exists the failure is only logged.
  if (analyticsService) {
    analyticsService->Send(AppStartIssueEvent("Root", std::string(step), message, std::string_view()));
  }
}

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

void Root::CreateAnalyticsService() {
  analyticsService = std::make_shared<Kestro::KsAnalyticsService>(
      Kestro::KsAnalyticsService::Dependencies{.Clock = &settings.Clock,
                                               .MainThread = &mainThread,
                                               .IsMainThread = [this] { return mainThread.IsMainThread(); }},
      Kestro::KsAnalyticsServiceSettings{});
  analyticsService->SetFirstSession(!settings.Preferences.HasKey(TextsApi::LanguagePreferenceKey));
  RegisterDependency<Kestro::IAnalyticsService>(analyticsService);
}

Task<> Root::PreInitialize() {
  try {
    performance.StartCold();
    performance.Start();
    co_await LoadApplication();
    RegisterDependency<DynamicQualitySettings>(
        std::shared_ptr<DynamicQualitySettings>(std::shared_ptr<void>(), &quality));
    quality.Initialize();
    CreateAnalyticsService();
    StartPublisherLibrary();
    LoadSelectedLanguageFromPreferences();
    performance.Add("InitializeManagers");
  } catch (const std::exception&) {
    ReportStartIssue("PreInitialize", std::current_exception());
  }
}

Task<> Root::LoadApplication() {
  auto made =
      std::make_shared<TrainsApplication>(ApplicationFlags::Android, std::vector<std::string>{"*"}, &settings.Loop,
                                          settings.Preferences, settings.Device, settings.Clock);
  const auto loaded =
      co_await ApplicationManager::LoadAsync(ApplicationEngine::OnUnhandledException, made, std::string(PlatformName));
  if (!loaded) {
    throw std::runtime_error("The application did not start");
  }
  application = std::move(made);
}

void Root::StartPublisherLibrary() {
  const Ombrel::SdkPlatforms platforms{.Analytics = &analyticsPlatform,
                                       .RemoteConfig = &remoteConfigPlatform,
                                       .Consent = &consentPlatform,
                                       .Preferences = &settings.Preferences,
                                       .Frames = &settings.Loop,
                                       .SystemLanguage = {},
                                       .DeviceLanguage = settings.Device.Language,
                                       .ApplicationIdentifier = std::string(ApplicationIdentifier)};
  Ombrel::StartShippedLibrary(platforms, settings.DataFolder, GeneratedFolder());
  if (!Ombrel::Core::IsInitialized()) {
    throw std::runtime_error("The publisher's library did not start");
  }
}

void Root::LoadSelectedLanguageFromPreferences() {
  if (!settings.Preferences.HasKey(TextsApi::LanguagePreferenceKey)) {
    return;
  }
  const auto localization = Ombrel::Core::Localization();
  const std::string name = settings.Preferences.GetString(TextsApi::LanguagePreferenceKey);
  if (const Ombrel::Language* language = localization->GetLanguage(name)) {
    localization->SetActiveLanguage(language);
  }
}

Task<> Root::RegisterApis() {
  try {
    performance.Add("InitializeManagers");
    logger.Debug("register apis");
    performance.Add("RegisterApis");
    auto texts = std::make_shared<TextsApi>(*Ombrel::Core::Localization(), settings.Preferences);
    co_await texts->Load();
    RegisterDependency<ITextsApi>(texts);
    performance.Add("RegisterApis");
  } catch (const std::exception&) {
    ReportStartIssue("RegisterApis", std::current_exception());
  }
}

Task<> Root::InitializePlatformServices() {
  // The publisher's library started with the application, since the texts need it.
  try {
    if (const auto hub = Locator().TryGet<ICommunicationHub>()) {
      hub->AddStateHandler(
          [this](ConnectionState state, const std::string& messageKey) { OnConnectionChanged(state, messageKey); });
    }
  } catch (const std::exception&) {
    ReportStartIssue("InitializePlatformServices", std::current_exception());
  }
  return CompletedTask();
}

Task<> Root::PostInitialize() {
  try {
    co_await ARoot::PostInitialize();
    performance.AddFunction([this] { InitializeFsm(); }, "InitializeFsm");
    performance.AddFunction([this] { logger.Debug("setup environment"); }, "SetupEnvironment");
    performance.AddFunction(
        [this] {
          reachedLoadingScreen = true;
          logger.Warning("The loading screen is not built yet: the start-up stops before it");
        },
        "Root_SwitchTo_LoadingState");
  } catch (const std::exception&) {
    logger.Error("PostInitialize failed", std::current_exception());
  }
}

void Root::InitializeFsm() {
  logger.Debug("register states");
}

}  // namespace Tavrin::Lumex

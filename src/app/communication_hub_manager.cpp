/*
 * Brings up the client's connection, and the game server too when that runs inside the program.
 * Initialize reads the connection settings, opens the local storage and lets the server profile
 * choose between a server of its own and network clients; the hub factory, the hubs and the
 * connection are then built in that order, each on what came before. The clock's offset is taken
 * from the first synchronization and then stays. At the end OnEnd cancels the connection before it
 * tells the hubs to quit, and the destructor stops the server's worker.
 */
#include "app/communication_hub_manager.h"

#include <fmt/format.h>

#include "app/analytics_services.h"
#include "app/root.h"
#include "base/file_system.h"
#include "base/json/json.h"
#include "base/paths.h"
#include "framework/content/version_content_api.h"
#include "framework/host/local_server.h"
#include "framework/host/maintenance.h"
#include "model/common/context_types.h"
#include "platform/qt/network.h"
#include "platform/secret_store.h"

namespace Tavrin::Lumex {

namespace {

// The folder from the settings comes before the default one, which is added in either case, so the
// list has one or two entries.
std::vector<std::filesystem::path> DefinitionFoldersOf(const RootSettings& settings) {
  std::vector<std::filesystem::path> folders;
  if (settings.Content) {
    folders.push_back(*settings.Content / "definitions");
  }
  folders.push_back(ContentFolder() / "definitions");
  return folders;
}

}  // namespace

// A given seed repeats the same random sequence from run to run, and 0 counts as given because its
// presence is tested, not its value. Without one, the clock's ticks vary the sequence.
std::int64_t SeedOf(const RootSettings& settings) {
  return settings.Seed ? static_cast<std::int64_t>(*settings.Seed) : settings.Clock.UtcNow().Ticks();
}

std::filesystem::path ConnectionSettingsFile(const std::optional<std::filesystem::path>& content) {
  const std::filesystem::path relative = std::filesystem::path("config") / "connection.json";
  // A content folder without this file falls back to the default one. The default path is not
  // checked here: if it is missing too, ReadConnectionSettings throws.
  if (content && RealFileSystem().Exists(*content / relative)) {
    return *content / relative;
  }
  return ContentFolder() / relative;
}

ConnectionSettings ReadConnectionSettings(const std::filesystem::path& file) {
  const auto text = RealFileSystem().Read(file);
  if (!text) {
    throw std::runtime_error("There are no connection settings in " + file.string());
  }
  try {
    // An unknown member is an error, so a misspelt setting stops the start rather than being
    // passed over. The JSON error is thrown again as a runtime_error that names the file.
    return FromJson<ConnectionSettings>(*text, UnknownMembers::Refuse);
  } catch (const JsonError& error) {
    throw std::runtime_error(fmt::format("The connection settings {} do not read: {}", file.string(), error.what()));
  }
}

Delay RealTimeDelay(FrameLoop& loop) {
  // The returned function holds the loop by reference, so the loop must outlive everything that
  // keeps the delay.
  return [&loop](TimeSpan span, CancellationToken until) { return loop.Delay(span, TimeKind::Real, std::move(until)); };
}

void ClockFollowingTime::Adopt(TimeSpan offset) {
  bool expected = false;
  // The exchange succeeds for one caller only, even when answers arrive on several threads; every
  // later offset is dropped, so game time does not jump after the first.
  if (adopted.compare_exchange_strong(expected, true)) {
    offsetTicks.store(offset.Ticks());
  }
}

void ClockFollowingTime::SynchronizeTime(const TimeSynchronizationPacket& packet) {
  // With a response time of 10:00:05 and a receive time of 10:00:02, the offset adopted is +3
  // seconds. This test merely saves the work; Adopt makes the decision.
  if (!adopted.load()) {
    // The server's send time plus what passed since the answer came, less the clock's time now.
    Adopt(packet.ServerResponseTime() - packet.ClientReceiveTime());
  }
}

void ClockFollowingTime::SynchronizeTime(TimeSpan clientOffset) {
  // The argument counts in the opposite direction to the stored offset, so its sign is turned: -3
  // seconds is adopted as +3.
  Adopt(TimeSpan::FromTicks(-clientOffset.Ticks()));
}

CommunicationHubManager::CommunicationHubManager(CommonLocator& locator, const RootSettings& settings,
                                                 DispatcherThreading& mainThread)
    : locator(locator), settings(settings), mainThread(mainThread), random(SeedOf(settings)) {}

CommunicationHubManager::~CommunicationHubManager() {
  // Requests still queued are answered, and their tables saved, while the server they reach still stands.
  serverWorker.Stop();
}

Task<> CommunicationHubManager::Initialize() {
  const ConnectionSettings connectionSettings = ReadConnectionSettings(ConnectionSettingsFile(settings.Content));
  serverType = connectionSettings.serverType;
  // The storage is made before the factory and the connection, which both receive it below.
  storage =
      std::make_unique<LocalStorageHelper>(settings.Preferences,
                                           LocalStorageSettings{.DeviceIdentifier = settings.Device.UniqueIdentifier,
                                                                .PackageIdentifier = std::string(ApplicationIdentifier),
                                                                .StorageKeyText = connectionSettings.storageKeyText},
                                           settings.Clock, &DesktopSecretStore(ApplicationIdentifier));
  // The client reads these records out of answers whichever server wrote them; a remote one registers nothing here.
  RegisterContextDataTypes(TypeRegistry::Global());
  const ServerProfileSetup& setup = GetProfile(connectionSettings.profiles, serverType);
  if (setup.ServerProfile && setup.ServerProfile->useDevelopmentServices) {
    // The server's events are its own, under the header of the first player it serves.
    serverAnalyticsService = MakeServerAnalyticsService(settings.Clock, mainThread);
    // Each step uses the one before: the adapter wraps the service, the environment takes the
    // adapter, and the server is made from the environment. All of them are members, so they last
    // beyond this method.
    serverAnalytics.emplace(serverAnalyticsService);
    environment.emplace(ServerEnvironment{.Files = RealFileSystem(),
                                          .SaveFolder = settings.DataFolder,
                                          .DefinitionFolders = DefinitionFoldersOf(settings),
                                          .Untaught = settings.Untaught,
                                          .Clock = settings.Clock,
                                          .Random = random,
                                          .Analytics = *serverAnalytics,
                                          .Worker = settings.ServerWorker ? *settings.ServerWorker : serverWorker,
                                          .Receipts = &receipts,
                                          .UserUniqueId = settings.Device.UniqueIdentifier,
                                          .ClientVersion = std::string(ApplicationVersion),
                                          .ApplicationVersion = std::string(ApplicationVersion),
                                          .MachineName = settings.Device.Name});
    server = std::make_unique<GameServer>(*environment);
  } else if (setup.ServerProfile) {
    // A client supplied in the settings takes precedence, and the Qt one is made only in its
    // absence. The same holds for the sockets. With a development server neither is made, and the
    // factory may get null for both.
    if (!settings.Http) {
      http = MakeQtHttpClient(mainThread);
    }
    if (!settings.Sockets) {
      sockets = MakeQtWebSocketFactory(mainThread);
    }
  }
  // The identity's callbacks copy this pointer and search the locator at each call, so a service
  // registered later is still found. The locator must therefore outlive the factory.
  const CommonLocator* found = &locator;
  // The hub's waits are frames of the game, so a paused game does not time its requests out.
  factory.emplace(connectionSettings.profiles, serverType,
                  HubEnvironment{.Clock = settings.Clock,
                                 .MainThread = mainThread,
                                 .Wait = RealTimeDelay(settings.Loop),
                                 .DevelopmentServer = server ? &server->Server() : nullptr,
                                 .Storage = storage.get(),
                                 .Http = settings.Http ? settings.Http : http.get(),
                                 .Sockets = settings.Sockets ? settings.Sockets : sockets.get(),
                                 .Identity = ClientIdentity{
                                     .ServerType = serverType,
                                     .ClientVersion = std::string(ApplicationVersion),
                                     .ApplicationVersion = std::string(ApplicationVersion),
                                     .SigningKey = connectionSettings.signingKey,
                                     // The loading screen may give the version its suffix before the first connection.
                                     .ReadClientVersion =
                                         [found] {
                                           // Until a version helper is registered, the version
                                           // built into the application stands in for it.
                                           const auto versions = found->TryGet<ClientVersionHelper>();
                                           return versions ? versions->GetClientVersion()
                                                           : std::string(ApplicationVersion);
                                         },
                                     .ReadFirebaseAppInstanceId =
                                         [found] {
                                           const auto analytics = found->TryGet<Kestro::IAnalyticsService>();
                                           return analytics ? analytics->GetFirebaseAppInstanceId() : std::string();
                                         }}});
  // The server's broadcasts, each to the handler of its service.
  hubs = std::make_shared<Tavrin::CommunicationHubManager>(
      *factory, std::vector<std::shared_ptr<ISubMessageHandler>>{std::make_shared<MaintenanceMessageHandler>()},
      locator);
  locator.Register<ICommunicationHubManager>(hubs);
  hub = hubs->Hub();
  // The statistics may be absent; then nothing is registered, and a lookup of the processor finds
  // none from here.
  if (auto stats = factory->CallStats()) {
    locator.Register<StatsMessageProcessor>(std::move(stats));
  }
  // Frames are stamped with the clock that follows the server's, and so is the game's time.
  connection = std::make_unique<ServerManager>(
      *hub, *storage, serverType, [this] { return loginProvider.GetAccountLoginRequestModel(); },
      [this] { return FindSynchronizedTime(locator, settings.Clock, bootTime); });
  // The connection's task is stored and not awaited, so Initialize can finish while the connection
  // is still being made.
  connecting = connection->Setup();
  return ASceneObjectManager::PostInitialize();
}

void CommunicationHubManager::OnEnd() {
  // A connection under way, such as a reload's, ends with the game rather than carry on its loading; the stop it began
  // is the quit's own.
  if (connection) {
    connection->CancelTasks();
  }
  // Both pointers are still null if Initialize threw early, for example on a missing settings
  // file, so each is tested before use.
  if (hubs) {
    hubs->OnQuit();
  }
}

}  // namespace Tavrin::Lumex

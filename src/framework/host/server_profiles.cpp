/*
 * Picks the server that the client talks to and brings the connection up. The factory turns the
 * profile of the server type into a transport, in process or over web sockets, and wraps it in a
 * hub. The hub manager gathers the message handlers, has the factory make the hub with them and
 * registers it in the locator. The server manager works on a hub: it stops an old connection,
 * installs the synchronized time once, and logs in.
 */
#include "framework/host/server_profiles.h"

#include "base/strings.h"

namespace Tavrin {

const ServerProfileSetup& GetProfile(const ServerProfiles& profiles, std::string_view serverType) {
  return PickProfile(profiles, serverType);
}

ServerProfileFactory::ServerProfileFactory(ServerProfiles profiles, std::string serverType, HubEnvironment environment)
    : profiles(std::move(profiles)), serverType(std::move(serverType)), environment(std::move(environment)) {}

// Throws when the chosen setup has no profile. The reference points into what the factory's own
// setup holds, so it must not be kept longer than the factory.
const ServerProfile& ServerProfileFactory::EnsureProfile() const {
  const auto& setup = GetProfile(profiles, serverType);
  if (!setup.ServerProfile) {
    logger.Error("Need to assign ServerProfile to {EnvironmentId} to run", setup.EnvironmentId);
    throw std::invalid_argument("Missing server profile");
  }
  return *setup.ServerProfile;
}

std::string ServerProfileFactory::GetEnvironmentId() const {
  // Called for its exception alone: a setup without a profile gives no environment ID either.
  EnsureProfile();
  return GetProfile(profiles, serverType).EnvironmentId;
}

std::unique_ptr<CommunicationHub> ServerProfileFactory::GetCommunicationHub(
    std::shared_ptr<IServerMessageHandler> handler) {
  const auto& profile = EnsureProfile();
  std::unique_ptr<IClientCommunicationLayer> transport;
  // Each branch checks only the parts it uses, so an environment for the development server may
  // leave out the storage, HTTP and sockets, and a remote one may leave out the server.
  if (profile.useDevelopmentServices) {
    if (!environment.DevelopmentServer) {
      throw std::invalid_argument("Missing reference to local development server");
    }
    transport = std::make_unique<InProcessCommunicationLayer>(*environment.DevelopmentServer);
  } else {
    if (!environment.Storage || !environment.Http || !environment.Sockets) {
      throw std::invalid_argument("The remote server needs the network and the local storage");
    }
    transport = std::make_unique<ClientWebSocketCommunicationLayer>(
        ClientCommunicationOptions{profile.apiUrl, profile.loginUrl,
                                   IsBlank(profile.maintenanceUrl) ? std::string() : profile.maintenanceUrl},
        environment.Identity, *environment.Storage, *environment.Http, *environment.Sockets);
    logger.Information("Current server url: {Url}", profile.apiUrl);
    // Made on the remote path alone, and replaced whenever this factory makes another remote hub.
    callStats = std::make_shared<StatsMessageProcessor>();
  }
  return std::make_unique<CommunicationHub>(environment.Clock, environment.MainThread, environment.Wait,
                                            std::move(transport), std::move(handler));
}

CommunicationHubManager::CommunicationHubManager(ServerProfileFactory& factory,
                                                 std::vector<std::shared_ptr<ISubMessageHandler>> handlers,
                                                 CommonLocator& locator)
    : factory(factory) {
  logger.Trace("Registering server message handlers");
  if (handlers.empty()) {
    logger.Error("There are no sub message handlers in ServerManager specified. Starting with SimpleMessageHandler");
  } else {
    auto master = std::make_shared<MasterMessageHandler>();
    int count = 0;
    for (auto& sub : handlers) {
      // Null entries are skipped and handlers that the master turns down are not counted: of three
      // entries, one null and one turned down, the count is 1.
      if (sub && master->TryRegisterSubHandler(std::move(sub))) {
        ++count;
      }
    }
    logger.Trace("{Count} handler(s) were/was registered", count);
    handler = std::move(master);
  }
  // The hub is given the handler as it is made, so the handlers above have to be gathered first.
  hub = factory.GetCommunicationHub(handler);
  logger.Trace("Registering communication hub");
  locator.Register<ICommunicationHub>(hub);
}

namespace {

// A stop that is still waiting for something would outlive the manager and the game's objects, so it keeps the hub it
// stops.
Task<> QuitKeepingHub(std::shared_ptr<CommunicationHub> hub) {
  // The parameter has to stay a shared pointer by value: the coroutine then holds its own share
  // until Quit is over, which a reference would not give.
  co_await hub->Quit();
}

}  // namespace

void CommunicationHubManager::OnQuit() {
  Detach(QuitKeepingHub(hub));
}

// Looks for a synchronized time first, then for a plain one that can also synchronize, and makes
// one only when there is neither. What it finds or makes is registered, so the next call returns
// at the first check. An ITime that cannot synchronize is left in place and the result is null,
// which callers must expect.
std::shared_ptr<ITimeSynchronized> FindSynchronizedTime(CommonLocator& locator, const IClock& device,
                                                        const IMonotonicClock& monotonic) {
  if (auto synchronized = locator.TryGet<ITimeSynchronized>()) {
    return synchronized;
  }
  const Logger logger = LogManager::GetLogger("ServerManager");
  auto time = locator.TryGet<ITime>();
  if (!time) {
    logger.Information("Missing ITime in common locator, adding new one");
    time = std::make_shared<SynchronizedTime2>(device, monotonic);
    locator.Register<ITime>(time);
  }
  auto synchronized = std::dynamic_pointer_cast<ITimeSynchronized>(time);
  if (!synchronized) {
    logger.Warning(
        "Missing ITimeSynchronized-compatible time source in common locator, time synchronization will not work");
    return nullptr;
  }
  logger.Trace("Missing ITimeSynchronized in common locator, adding new one");
  locator.Register<ITimeSynchronized>(synchronized);
  return synchronized;
}

ServerManager::ServerManager(ICommunicationHub& hub, LocalStorageHelper& storage, std::string serverType,
                             AccountLoginProvider accountLogin, TimeSource time)
    : hub(hub),
      storage(storage),
      serverType(std::move(serverType)),
      accountLogin(std::move(accountLogin)),
      findTime(std::move(time)) {}

ServerManager::~ServerManager() {
  EndLifetime();
  // The frame time was given a plain pointer to the clock, so it is cleared before this manager
  // lets go of its share. A manager that never installed a clock leaves the source alone.
  if (isTimeSynchronizationSet) {
    SetFrameTimeSource(nullptr);
  }
}

Task<bool> ServerManager::ConnectServer() {
  const auto state = hub.CurrentConnectionState();
  logger.Trace("Init server connection. State {State}", static_cast<int>(state));
  // Any state but these two is stopped first, so even a failed login, LogInFailed, is cleared away
  // before the next attempt.
  if (state != ConnectionState::NotConnected && state != ConnectionState::Closed) {
    co_await hub.StopCommunication();
  }
  // A reconnect passes here again, and the flag keeps it from adding a second synchronization to
  // the hub. While no clock is found the flag stays false, and the next connect asks again.
  if (!isTimeSynchronizationSet) {
    if (findTime) {
      time = findTime();
    }
    if (time) {
      SetFrameTimeSource(time.get());
      // The callback holds its own share of the clock, so the clock lives as long as the hub keeps
      // the callback.
      hub.AddTimeSynchronization(
          [clock = time](const TimeSynchronizationPacket& packet) { clock->SynchronizeTime(packet); });
      isTimeSynchronizationSet = true;
    } else if (!findTime) {
      // Logged only when no time source was given; one that returns null, as FindSynchronizedTime
      // can, has its own warning there.
      logger.Warning(
          "Missing ITimeSynchronized-compatible time source in common locator, time synchronization will not work");
    }
  }
  CommunicationReturnStatus status;
  if (accountLogin) {
    // The account login finishes before communication starts; if it throws, StartCommunication is
    // not called.
    status = co_await hub.StartCommunication(co_await accountLogin());
  } else {
    status = co_await hub.StartCommunication(LoginRequestModel{storage.GetOrCreateUserId(serverType)});
  }
  if (status.IsOk) {
    logger.Trace("Communication started: {Message}", status.Message);
  } else {
    logger.Error("Communication failed: {Message}", status.Message);
  }
  co_return status.IsOk;
}

Task<bool> ServerManager::Setup() {
  logger.Trace("Setup server");
  co_return co_await ConnectServer();
}

Task<> ServerManager::RestartServer(bool reloadGame, std::function<void()> reload) {
  co_await ConnectServer();
  // Runs once the connection attempt has returned, whatever its status; an exception from it skips
  // the reload.
  if (reloadGame && reload) {
    reload();
  }
}

}  // namespace Tavrin

// Which game server the client talks to. The build's server type picks one of six profiles; a profile names the
// remote endpoints or selects the in-process server. The factory builds the hub with the profile's transport, and the
// server manager connects it at start and on every restart.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <boost/describe.hpp>

#include "base/async/lifetime.h"
#include "framework/host/common_locator.h"
#include "framework/host/communication_hub.h"
#include "framework/host/local_server.h"
#include "framework/host/web_socket_transport.h"
#include "kernel/time/monotonic_clock.h"
#include "kernel/time/synchronized_time.h"

namespace Tavrin {

namespace ServerTypes {
inline constexpr std::string_view Offline = "offline";
inline constexpr std::string_view Local = "localhost";
inline constexpr std::string_view Develop = "develop";
inline constexpr std::string_view Stage = "stage";
inline constexpr std::string_view Preproduction = "preproduction";
inline constexpr std::string_view Production = "production";
}  // namespace ServerTypes

struct ServerProfile {
  bool useDevelopmentServices = false;
  std::string apiUrl;
  std::string loginUrl;
  // Blank for none.
  std::string maintenanceUrl;
};
BOOST_DESCRIBE_STRUCT(ServerProfile, (), (useDevelopmentServices, apiUrl, loginUrl, maintenanceUrl))

struct ServerProfileSetup {
  std::string EnvironmentId;
  std::optional<Tavrin::ServerProfile> ServerProfile;
};
BOOST_DESCRIBE_STRUCT(ServerProfileSetup, (), (EnvironmentId, ServerProfile))

// One setup per server type; a setting of the build.
template <typename Setup>
struct ProfilesOf {
  Setup offlineProfile;
  Setup localServerProfile;
  Setup developmentProfile;
  Setup stagingProfile;
  Setup preproductionProfile;
  Setup productionProfile;
};

// The offline setup for a server type that is none of the six.
template <typename Setup>
const Setup& PickProfile(const ProfilesOf<Setup>& profiles, std::string_view serverType) {
  const std::pair<std::string_view, const Setup*> byType[] = {
      {ServerTypes::Offline, &profiles.offlineProfile},
      {ServerTypes::Local, &profiles.localServerProfile},
      {ServerTypes::Develop, &profiles.developmentProfile},
      {ServerTypes::Stage, &profiles.stagingProfile},
      {ServerTypes::Preproduction, &profiles.preproductionProfile},
      {ServerTypes::Production, &profiles.productionProfile},
  };
  for (const auto& [type, setup] : byType) {
    if (type == serverType) {
      return *setup;
    }
  }
  return profiles.offlineProfile;
}

using ServerProfiles = ProfilesOf<ServerProfileSetup>;
BOOST_DESCRIBE_STRUCT(ServerProfiles, (),
                      (offlineProfile, localServerProfile, developmentProfile, stagingProfile, preproductionProfile,
                       productionProfile))

// The offline profile for a server type that is none of the six.
const ServerProfileSetup& GetProfile(const ServerProfiles& profiles, std::string_view serverType);

// What the hub and its transports are built from. The in-process server and the network clients may be missing
// where their profiles are not used.
struct HubEnvironment {
  const IClock& Clock;
  DispatcherThreading& MainThread;
  Delay Wait;
  LocalServer* DevelopmentServer = nullptr;
  LocalStorageHelper* Storage = nullptr;
  IHttpClient* Http = nullptr;
  IWebSocketFactory* Sockets = nullptr;
  ClientIdentity Identity;
};

class ServerProfileFactory {
 public:
  ServerProfileFactory(ServerProfiles profiles, std::string serverType, HubEnvironment environment);

  // Throws std::invalid_argument when the current profile is missing or cannot be built.
  std::unique_ptr<CommunicationHub> GetCommunicationHub(std::shared_ptr<IServerMessageHandler> handler = nullptr);
  std::string GetEnvironmentId() const;

  // The call statistics of a remote connection; null for the in-process one.
  std::shared_ptr<StatsMessageProcessor> CallStats() const { return callStats; }

 private:
  const ServerProfile& EnsureProfile() const;

  ServerProfiles profiles;
  std::string serverType;
  HubEnvironment environment;
  Logger logger = LogManager::GetLogger("ServerProfileFactory");
  std::shared_ptr<StatsMessageProcessor> callStats;
};

// What the rest of the game asks of the manager of the hub: the hub, and the name of the environment it reaches.
class ICommunicationHubManager {
 public:
  virtual ~ICommunicationHubManager() = default;

  virtual ICommunicationHub& CommunicationHub() = 0;
  // Throws std::invalid_argument when the current profile is missing.
  virtual std::string EnvironmentId() const = 0;
};

// Builds the hub at start-up with the server's broadcast handlers, makes it findable as ICommunicationHub, and stops
// it when the game quits.
class CommunicationHubManager final : public ICommunicationHubManager {
 public:
  CommunicationHubManager(ServerProfileFactory& factory, std::vector<std::shared_ptr<ISubMessageHandler>> handlers,
                          CommonLocator& locator);

  ICommunicationHub& CommunicationHub() override { return *hub; }
  const std::shared_ptr<Tavrin::CommunicationHub>& Hub() const { return hub; }
  std::string EnvironmentId() const override { return factory.GetEnvironmentId(); }
  // Null where no sub-handler was given, and the hub only logs the server's broadcasts.
  const std::shared_ptr<IServerMessageHandler>& MessageHandler() const { return handler; }

  // Stops the hub at once, and any stop under way with it; nothing waits for the stop.
  void OnQuit();

 private:
  ServerProfileFactory& factory;
  Logger logger = LogManager::GetLogger("CommunicationHubManager");
  std::shared_ptr<IServerMessageHandler> handler;
  std::shared_ptr<Tavrin::CommunicationHub> hub;
};

// The clock that follows the server's: the locator's ITimeSynchronized; else its ITime, registered as one when it can
// follow; else a new SynchronizedTime2 over the device's clocks, registered as both. Null, with a warning, when the
// locator's ITime cannot follow the server.
std::shared_ptr<ITimeSynchronized> FindSynchronizedTime(CommonLocator& locator, const IClock& device,
                                                        const IMonotonicClock& monotonic);

// Connects the hub with a fresh login: the account login when a provider is given, else the guest login by the user
// id kept for the server type. A connection under way ends with the manager, or when its tasks are cancelled: it
// unwinds, and so does whoever awaits it, while the hub's stop that it began goes on by itself.
class ServerManager final : public Lifetime {
 public:
  using AccountLoginProvider = std::function<Task<AccountLoginRequestModel>()>;
  // Asked at each connection until it gives a clock; null gives none.
  using TimeSource = std::function<std::shared_ptr<ITimeSynchronized>()>;

  ServerManager(ICommunicationHub& hub, LocalStorageHelper& storage, std::string serverType,
                AccountLoginProvider accountLogin = nullptr, TimeSource time = nullptr);
  // Frames stop taking their times from the clock, which may not outlive this.
  ~ServerManager() override;
  ServerManager(const ServerManager&) = delete;
  ServerManager& operator=(const ServerManager&) = delete;

  const std::string& CurrentServerDefinition() const { return serverType; }

  // Whether communication started.
  Task<bool> ConnectServer();

  // The first connection, at start-up.
  Task<bool> Setup();

  // Reconnects, and then reloads the game when asked, whatever became of the connection.
  Task<> RestartServer(bool reloadGame, std::function<void()> reload);

 private:
  ICommunicationHub& hub;
  LocalStorageHelper& storage;
  std::string serverType;
  AccountLoginProvider accountLogin;
  TimeSource findTime;
  std::shared_ptr<ITimeSynchronized> time;
  bool isTimeSynchronizationSet = false;
  Logger logger = LogManager::GetLogger("ServerManager");
};

}  // namespace Tavrin

// The connection to the game server: its shipped settings, and the manager that builds the communication hub over the
// transport they name, with the game server inside the program when they name that.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "base/async/executor.h"
#include "framework/host/communication_hub.h"
#include "framework/host/scene_root.h"
#include "framework/host/server_profiles.h"
#include "kernel/collections/random.h"
#include "model/common/game_analytics.h"
#include "screens/loading/account_manager.h"
#include "server/host/game_server.h"

namespace Tavrin::Lumex {

struct RootSettings;

// The seed of the game's chance: the settings' own, else the clock's ticks.
std::int64_t SeedOf(const RootSettings& settings);

// The settings of the connection to the game server, shipped in content/config/connection.json: the key that signs
// the frames to a remote server, the text that the device's stored logins are encrypted under, the server type that
// picks the profile, and each type's profile. The shipped type is "offline", the server inside the program, so that
// nothing leaves the machine.
struct ConnectionSettings {
  std::string signingKey;
  std::string storageKeyText;
  std::string serverType = std::string(ServerTypes::Offline);
  ServerProfiles profiles;
};
BOOST_DESCRIBE_STRUCT(ConnectionSettings, (), (signingKey, storageKeyText, serverType, profiles))

// Throws when the file is missing or is no such settings.
ConnectionSettings ReadConnectionSettings(const std::filesystem::path& file);
// The settings of a --content folder when it has them, else the shipped ones.
std::filesystem::path ConnectionSettingsFile(const std::optional<std::filesystem::path>& content);

// Builds the communication hub with the transport of the server type's profile, and the game server in front of
// it when the profile is the in-process one, and registers the hub for the client.
class CommunicationHubManager final : public ASceneObjectManager {
 public:
  CommunicationHubManager(CommonLocator& locator, const RootSettings& settings, DispatcherThreading& mainThread);
  ~CommunicationHubManager() override;

  Task<> Initialize() override;

  // Null where the profile names a remote server.
  GameServer* Server() const { return server.get(); }
  // The server type of the settings; "offline" until they are read.
  const std::string& ServerType() const { return serverType; }
  ServerManager* Connection() const { return connection.get(); }
  LocalStorageHelper* Storage() const { return storage.get(); }
  LumexLoginProvider& LoginProvider() { return loginProvider; }

 private:
  CommonLocator& locator;
  const RootSettings& settings;
  DispatcherThreading& mainThread;
  Xoshiro256p random;
  NoAnalytics serverAnalytics;
  // Requests are answered off the main thread, and their tables written there before the answer comes back.
  ThreadExecutor serverWorker;
  std::optional<ServerEnvironment> environment;
  std::unique_ptr<GameServer> server;
  std::string serverType = std::string(ServerTypes::Offline);
  std::unique_ptr<IHttpClient> http;
  std::unique_ptr<IWebSocketFactory> sockets;
  std::shared_ptr<CommunicationHub> hub;
  std::unique_ptr<LocalStorageHelper> storage;
  LumexLoginProvider loginProvider;
  std::unique_ptr<ServerManager> connection;
  // The first connection waits for the account that the loading screen chooses.
  std::optional<Task<bool>> connecting;
};

}  // namespace Tavrin::Lumex

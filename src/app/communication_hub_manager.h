// The connection to the game server: its shipped settings, and the manager that builds the communication hub over the
// transport they name, with the game server inside the program when they name that.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "app/client_apis.h"
#include "base/async/executor.h"
#include "engine/scene/frame_loop.h"
#include "framework/host/communication_hub.h"
#include "framework/host/scene_root.h"
#include "framework/host/server_profiles.h"
#include "kernel/collections/random.h"
#include "kernel/time/synchronized_time.h"
#include "model/common/game_analytics.h"
#include "screens/loading/account_manager.h"
#include "sdk/analytics/analytics_service.h"
#include "server/host/game_server.h"

namespace Tavrin::Lumex {

struct RootSettings;

// The seed of the game's chance: the settings' own, else the clock's ticks.
std::int64_t SeedOf(const RootSettings& settings);

// Waits of real, unscaled time on the frame loop, which end early when their token is cancelled.
Delay RealTimeDelay(FrameLoop& loop);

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

// The game's time on a clock that the game moves itself, as lumex-drive and the tests do: the clock's own time until
// the first exchange with the server, then the clock's time moved by the offset that exchange measured, so that it
// stays to the tick with the clock while the server answers on the spot.
class ClockFollowingTime final : public ITimeSynchronized {
 public:
  explicit ClockFollowingTime(const IClock& device) : clock(device) {}

  DateTime UtcNow() const override { return clock.UtcNow() + TimeSpan::FromTicks(offsetTicks.load()); }
  UnixTimestamp Now() const override { return UnixTimestamp(UtcNow()); }
  // Only the first exchange counts, as for the device's clock.
  void SynchronizeTime(const TimeSynchronizationPacket& packet) override;
  void SynchronizeTime(TimeSpan clientOffset) override;

 private:
  void Adopt(TimeSpan offset);

  const IClock& clock;
  std::atomic<std::int64_t> offsetTicks = 0;
  std::atomic<bool> adopted = false;
};

// Builds the communication hub with the transport of the server type's profile, and the game server in front of
// it when the profile is the in-process one, and registers the hub for the client. The server's broadcasts go to the
// handler of their service; the game's clock follows the server's from the first answer on; the hub stops when the
// program ends. A quit tapped in a driven game leaves it running, since the game plays on there.
class CommunicationHubManager final : public ASceneObjectManager {
 public:
  CommunicationHubManager(CommonLocator& locator, const RootSettings& settings, DispatcherThreading& mainThread);
  ~CommunicationHubManager() override;

  Task<> Initialize() override;
  // The close handshake and the end of a start series are not waited for.
  void OnEnd() override;

  // Null where the profile names a remote server.
  GameServer* Server() const { return server.get(); }
  // The server type of the settings; "offline" until they are read.
  const std::string& ServerType() const { return serverType; }
  ServerManager* Connection() const { return connection.get(); }
  LocalStorageHelper* Storage() const { return storage.get(); }
  LumexLoginProvider& LoginProvider() { return loginProvider; }
  // The game server's own analytics; null where the profile names a remote server.
  const std::shared_ptr<Kestro::KsAnalyticsService>& ServerAnalytics() const { return serverAnalyticsService; }

 private:
  CommonLocator& locator;
  const RootSettings& settings;
  DispatcherThreading& mainThread;
  Xoshiro256p random;
  std::shared_ptr<Kestro::KsAnalyticsService> serverAnalyticsService;
  std::optional<ServiceAnalytics> serverAnalytics;
  // The desktop's store, which validates no receipt, so nothing that only money buys is granted.
  DesktopReceiptValidator receipts;
  // Requests are answered off the main thread, and their tables written there before the answer comes back.
  ThreadExecutor serverWorker;
  std::optional<ServerEnvironment> environment;
  std::unique_ptr<GameServer> server;
  std::string serverType = std::string(ServerTypes::Offline);
  std::unique_ptr<IHttpClient> http;
  std::unique_ptr<IWebSocketFactory> sockets;
  std::optional<ServerProfileFactory> factory;
  std::shared_ptr<Tavrin::CommunicationHubManager> hubs;
  std::shared_ptr<CommunicationHub> hub;
  std::unique_ptr<LocalStorageHelper> storage;
  LumexLoginProvider loginProvider;
  std::unique_ptr<ServerManager> connection;
  // The first connection waits for the account that the loading screen chooses.
  std::optional<Task<bool>> connecting;
  // Only where the start-up registered no clock that follows the server.
  BootTimeClock bootTime;
};

}  // namespace Tavrin::Lumex

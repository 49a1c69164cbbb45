// The game's application object, driven through its stages by the kernel's application manager. When it is prepared
// it registers who and where the game runs: the device, the game context and the build configuration. When it is
// initialised it restores the stored user id and the device's country into the context, and once the loading screen
// has the player it keeps their id for the next start.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "kernel/app/application_engine.h"
#include "kernel/registry/principal.h"
#include "platform/device_info.h"

namespace Tavrin {
class Preferences;
}

namespace Tavrin::Lumex {

#ifdef LUMEX_VERSION
inline constexpr std::string_view ApplicationVersion = LUMEX_VERSION;
#else
inline constexpr std::string_view ApplicationVersion = "0.0.0";
#endif
inline constexpr std::string_view ApplicationIdentifier = "lumex";

// The kinds of platform the services know; the game reports itself as a phone build wherever it runs.
enum class PlatformType : std::int32_t { Unknown = 0, Web = 1, IOS = 2, Android = 3, Editor = 4, Computer = 5 };

// The preference that keeps the player's user id between starts; -1 or absent when none is kept.
inline constexpr std::string_view UserIdPreference = "UserKEY";

// The device as the kernel's registry holds it.
class DeviceInformation final : public IDeviceInfo {
 public:
  explicit DeviceInformation(DeviceInfo facts) : facts(std::move(facts)) {}
  const DeviceInfo& Facts() const { return facts; }

 private:
  DeviceInfo facts;
};

// Who is playing and which app this is, as the logger, the loading screen and the configuration read it.
class GameContext final : public IGameContext {
 public:
  GameContext(std::string vendorId, std::string gameKey, std::string version)
      : vendorID(std::move(vendorId)), gameKey(std::move(gameKey)), version(std::move(version)) {}

  std::int64_t UserID() const override { return userID; }
  std::optional<std::string> VendorID() const override { return vendorID; }
  std::optional<std::string> SessionID() const override { return sessionID; }
  std::optional<std::string> ClientVersion() const override { return version; }
  std::string ToString(bool) const override { return {}; }

  std::optional<std::string> Country() const { return country; }
  std::optional<std::string> Language() const { return language; }
  std::optional<std::string> Segment() const { return segment; }
  std::optional<std::string> GameKey() const { return gameKey; }
  static PlatformType Platform() { return PlatformType::Android; }
  static std::string IpAddress() { return {}; }

  void SetUserID(std::int64_t id) { userID = id; }
  void SetVendor(std::string id) { vendorID = std::move(id); }
  // Kept in upper case; nothing stays nothing.
  void SetCountry(std::optional<std::string> code);

 private:
  std::int64_t userID = 0;
  std::optional<std::string> vendorID;
  std::optional<std::string> country;
  std::optional<std::string> language;
  std::optional<std::string> segment;
  std::optional<std::string> sessionID;
  std::optional<std::string> gameKey;
  std::optional<std::string> version;
};

// What the kernel asks to be registered about the build. Nothing in the game reads it.
class BuildConfig final : public IBuildConfig {
 public:
  enum class ServerEnvironment : std::int32_t { Dev = 0, Pre = 3, Pro = 4 };

  static std::string BuildVersion() { return std::string(ApplicationVersion); }
  static std::string BuildNumber() { return "ss"; }
  static std::string BuildBranch() { return "ss"; }
  static ServerEnvironment Environment() { return ServerEnvironment::Dev; }
  static PlatformType GetPlatform() { return PlatformType::Android; }
  static ApplicationFlags GetFlags() { return ApplicationFlags::Android; }
};

// The game's server registry. It knows no servers: which game server the client talks to is the server profile's
// choice, made by the communication hub's manager.
class LocalServerResolver final : public IServerResolver {
 public:
  void Register(std::shared_ptr<IServer> /*server*/) override {}
  // Logs that the key names no server and answers none, whatever the flag.
  std::shared_ptr<IServer> Find(const std::string& key, bool throwIfMissing) const override;
  // Not provided: throws.
  std::vector<std::shared_ptr<IServer>> GetAll() const override;
};

class TrainsApplication final : public ApplicationEngine {
 public:
  // The preferences and the device's facts must outlive the application.
  TrainsApplication(ApplicationFlags flags, std::vector<std::string> traceSections, FrameLoop* loop,
                    Preferences& preferences, DeviceInfo device, const IClock& clock = DefaultClock());

  // The loading screen has the player: keep their id for the next start and stamp it into the context.
  void OnGetUser(std::int64_t userId);

  std::shared_ptr<GameContext> Game() const;

 protected:
  void OnPrepare(ApplicationContext& context) override;
  Task<> OnInitializeAsync() override;

 private:
  Preferences& preferences;
  DeviceInfo device;
};

}  // namespace Tavrin::Lumex

// Remote configuration: text values under text keys that the publisher may change without a new build. One fetching
// object holds the latest values and runs one fetch at a time, however many wait for it; the service hands it to the
// rest of the game, and the handler takes the library's own patch from it ("CORE_CONFIG_DIFF").
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/types/ordered_map.h"
#include "platform/services/remote_config_platform.h"
#include "sdk/app/config.h"
#include "sdk/core/core.h"
#include "sdk/core/core_service.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

using RemoteConfigValues = Tavrin::OrderedMap<std::string, std::string>;

// Which platform's settings the engine's editor would fetch with.
enum class RemoteConfigEditorMode : std::int32_t {
  Disabled = 0,
  UseAndroidConfiguration = 1,
  UseWebglConfiguration = 2,
  UseIosConfiguration = 3
};
BOOST_DESCRIBE_ENUM(RemoteConfigEditorMode, Disabled, UseAndroidConfiguration, UseWebglConfiguration,
                    UseIosConfiguration)

struct FirebaseRemoteConfigConfigNode final : ConfigNodeOf<FirebaseRemoteConfigConfigNode> {
  static constexpr std::string_view ConfigKey = "core_firebaseRemoteConfig";

  bool delayFetchUntilConsent = false;
  // The editor mode and the project it names; the game itself reads none of them.
  RemoteConfigEditorMode remoteConfigEditorMode = RemoteConfigEditorMode::Disabled;
  std::string appId;
  std::string apiKey;
  std::string projectId;
  std::string coreDiffKey = "CORE_CONFIG_DIFF";
};
BOOST_DESCRIBE_STRUCT(FirebaseRemoteConfigConfigNode, (),
                      (delayFetchUntilConsent, remoteConfigEditorMode, appId, apiKey, projectId, coreDiffKey))

enum class FetchStatus { Ready, Running, Success, Fail, Canceled };
BOOST_DESCRIBE_ENUM(FetchStatus, Ready, Running, Success, Fail, Canceled)

class FirebaseRemoteConfig {
 public:
  // The consumer whose consent a fetch may wait for, looked up when the object starts.
  using ConsentSource = std::function<IConsentConsumer*()>;

  FirebaseRemoteConfig(Tavrin::IRemoteConfigPlatform& platform, ConsentSource consent);

  Tavrin::Event<> InitializedSuccessfully;
  Tavrin::Event<const RemoteConfigValues&> RemoteConfigLoadingSucceeded;
  Tavrin::Event<> RemoteConfigLoadingFailed;
  // The values, and the keys that changed or went.
  Tavrin::Event<const RemoteConfigValues&, const std::vector<std::string>&> RemoteConfigUpdated;

  bool IsInitialized() const { return initialized; }
  // Set with IsInitialized, when the platform's remote configuration has started.
  bool IsRemoteConfigInitialized() const { return initialized; }
  bool IsRemoteConfigLoaded() const { return !values.empty(); }
  bool IsFetching() const;
  const RemoteConfigValues& RemoteConfig() const { return values; }

  void Initialize();
  void Deinitialize();

  // One fetch at a time: a call while one runs waits for that one. None when it failed or was cancelled.
  Tavrin::Task<std::optional<RemoteConfigValues>> FetchRemoteConfigAsync();
  void FetchRemoteConfig(std::function<void(const RemoteConfigValues&)> succeeded, std::function<void()> failed);
  void FetchRemoteConfig();
  // Ends the running fetch without a result, as quitting does.
  void Cancel();

 private:
  struct Operation {
    FetchStatus Status = FetchStatus::Ready;
    Tavrin::TaskSource<std::optional<RemoteConfigValues>> Token;
    std::vector<std::function<void(const RemoteConfigValues&)>> Succeeded;
    std::vector<std::function<void()>> Failed;
  };

  std::shared_ptr<Operation> Prepare();
  void Start(const std::shared_ptr<Operation>& operation);
  void Signal(const std::shared_ptr<Operation>& operation, FetchStatus status);
  bool Parse(const Tavrin::RemoteConfigFetch& fetch);
  void OnValuesUpdated(const Tavrin::RemoteConfigFetch& update);

  Tavrin::IRemoteConfigPlatform& platform;
  ConsentSource consentSource;
  IConsentConsumer* consent = nullptr;
  bool delayFetchUntilConsent = false;
  std::optional<Tavrin::TaskSource<>> consentWait;
  Tavrin::Subscription consentChanges;
  Tavrin::Subscription afterStart;
  Tavrin::Subscription quitting;
  std::shared_ptr<Operation> current;
  RemoteConfigValues values;
  bool initialized = false;
};

class IFirebaseRemoteConfigService : public virtual ICoreService {
 public:
  virtual FirebaseRemoteConfig& Fetcher() = 0;
  bool IsRemoteConfigInitialized() { return Fetcher().IsRemoteConfigInitialized(); }
};

class FirebaseRemoteConfigService final : public CoreService, public IFirebaseRemoteConfigService {
 public:
  explicit FirebaseRemoteConfigService(std::shared_ptr<FirebaseRemoteConfig> fetcher) : fetcher(std::move(fetcher)) {}

  FirebaseRemoteConfig& Fetcher() override { return *fetcher; }

 protected:
  void OnInitialize() override { fetcher->Initialize(); }
  void OnDeinitialize() override { fetcher->Deinitialize(); }

 private:
  std::shared_ptr<FirebaseRemoteConfig> fetcher;
};

// Takes the library's configuration patch from remote configuration and stores it for later starts.
class FirebaseRemoteConfigHandler final : public IRemoteConfigHandler {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Firebase.FirebaseRemoteConfigHandler";

  explicit FirebaseRemoteConfigHandler(std::shared_ptr<FirebaseRemoteConfig> fetcher) : fetcher(std::move(fetcher)) {}

  // Not while a fetch waits for consent, which may never come.
  bool IsAwaitable() const override;
  void Initialize(std::function<void()> done) override;
  void Deinitialize(std::function<void()> done) override;

 private:
  void Fetch();

  std::shared_ptr<FirebaseRemoteConfig> fetcher;
  std::function<void()> patchingCompleted;
  std::string coreDiffKey;
  Tavrin::Subscription afterStart;
  Tavrin::Subscription afterFetcherStart;
  // A fetch may end after the handler is stopped or gone; its answer is then dropped.
  std::shared_ptr<bool> listening = std::make_shared<bool>(true);
};

// The plugins handler's settings: the remote parameter of the plugins service that carries the library's patch.
struct PluginsRemoteHandlerConfig final : ConfigNodeOf<PluginsRemoteHandlerConfig> {
  static constexpr std::string_view ConfigKey = "PluginsRemoteHandlerConfig";
  static constexpr std::string_view DefaultNodeFileName = "Plugins Remote Handler Config Node";

  std::string coreDiffKey = "CORE_CONFIG_DIFF";
};
BOOST_DESCRIBE_STRUCT(PluginsRemoteHandlerConfig, (), (coreDiffKey))

// The publisher's plugins service, as far as the plugins handler needs it: whether it has started, and its remote
// configuration. The desktop build has none; a build that has one lists it among the library's services.
class IPluginsService {
 public:
  virtual ~IPluginsService() = default;

  virtual bool ArePluginsInitialized() const = 0;
  virtual Tavrin::Event<>& PluginsInitialized() = 0;
  // The remote parameter's value, or `fallback` without one.
  virtual std::string GetParameter(std::string_view key, std::string_view fallback) const = 0;
  virtual Tavrin::Event<>& NewConfigDownloaded() = 0;
};

// Patches the library's configuration from the plugins service's remote parameter once the library has started and
// the plugins service with it, and again after every download of its remote configuration. The library never waits
// for it; without a plugins service there is nothing to patch from.
class PluginsRemoteConfigHandler final : public IRemoteConfigHandler {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Initialization.PluginsRemoteConfigHandler";

  bool IsAwaitable() const override { return false; }
  void Initialize(std::function<void()> done) override;
  void Deinitialize(std::function<void()> done) override;

 private:
  void OnCoreStarted();
  void OnPluginsStarted();
  void TryPatch();

  std::string coreDiffKey;
  std::shared_ptr<IPluginsService> plugins;
  Tavrin::Subscription afterStart;
  Tavrin::Subscription afterPluginsStart;
  Tavrin::Subscription afterDownload;
};

// The desktop's remote values: a JSON object of texts, such as content/config/remote_config.json.
Tavrin::RemoteConfigEntries ReadRemoteConfigSettings(const std::filesystem::path& file);

}  // namespace Ombrel

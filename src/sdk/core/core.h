// The library's facade. It loads the configuration with the stored patch applied, creates the remote-configuration
// handler that the configuration names, creates every service of its catalog, and starts them one at a time in an
// order that respects their declared dependencies. Stopping runs in reverse.
//
// A catalog lists the services explicitly, in order. A slot is an interface whose class the configuration chooses by
// name at "servicesFacade/servicesConfig/..."; a class that fills no slot is started as it is. A service that declares
// no required services depends on every slot, so a slot's class declares at least an empty list.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "kernel/registry/service_table.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Tavrin {
class Scene;
}

namespace Ombrel {

class DataService;
class IActivityService;
class IAssetsService;
class IInputService;
class IFrameHostService;
class ILocalizationService;
class ILoggerConfiguratorService;

class IRemoteConfigHandler {
 public:
  virtual ~IRemoteConfigHandler() = default;

  // Whether the facade may wait for this handler before starting the services.
  virtual bool IsAwaitable() const = 0;
  // Calls back once when it is done: patch applied, skipped or failed.
  virtual void Initialize(std::function<void()> done) = 0;
  virtual void Deinitialize(std::function<void()> done) = 0;
};

struct ServiceDeclaration {
  // The full name that configuration and dependencies use, such as "Ombrel.Localization.LocalizationService".
  std::string ClassName;
  std::vector<std::string> FormerNames;
  // The slot that the class fills, or the name it is otherwise known by; empty for its own name.
  std::string Identity;
  std::function<std::shared_ptr<ICoreService>()> Create;
  // None stands for every slot.
  std::optional<std::vector<std::string>> RequiredServices;
  std::optional<std::vector<std::string>> InitializeAfterServices;
  bool FailCoreOnFailure = false;
};

struct ServiceSlot {
  std::string InterfaceName;
  // The last part of the configuration path under "servicesFacade/servicesConfig/".
  std::string TypeKey;
  std::string DefaultType;
  bool FailCoreOnFailure = true;
};

struct ServiceCatalog {
  std::vector<ServiceSlot> Slots;
  std::vector<ServiceDeclaration> Services;
  std::vector<std::pair<std::string, std::function<std::unique_ptr<IRemoteConfigHandler>()>>> Handlers;
};

template <typename Service>
ServiceDeclaration DeclareService(std::string className, std::string identity,
                                  std::optional<std::vector<std::string>> required,
                                  std::optional<std::vector<std::string>> after = std::nullopt) {
  return {.ClassName = std::move(className),
          .Identity = std::move(identity),
          .Create = [] { return std::static_pointer_cast<ICoreService>(std::make_shared<Service>()); },
          .RequiredServices = std::move(required),
          .InitializeAfterServices = std::move(after)};
}

struct ServicesConfig {
  std::string assetsServiceType;
  std::string advertsServiceType;
  std::string audioServiceType;
  std::string dataServiceType;
  std::string localizationServiceType;
  std::string loggerConfiguratorServiceType;
  std::string pluginsServiceType;
  std::string stateServiceType;
  std::string storeServiceType;
  std::string dateTimeServiceType;
};
BOOST_DESCRIBE_STRUCT(ServicesConfig, (),
                      (assetsServiceType, advertsServiceType, audioServiceType, dataServiceType,
                       localizationServiceType, loggerConfiguratorServiceType, pluginsServiceType, stateServiceType,
                       storeServiceType, dateTimeServiceType))

struct ServicesFacadeConfigNode final : ConfigNodeOf<ServicesFacadeConfigNode> {
  static constexpr std::string_view ConfigKey = "servicesFacade";
  static constexpr std::string_view DefaultNodeFileName = "Services Facade Config Node";
  static constexpr std::string_view CoreServicesConfigPath = "servicesFacade/servicesConfig";

  bool initializeCoreAutomatically = true;
  std::string remoteConfigHandlerTypeName = "Ombrel.Initialization.PluginsRemoteConfigHandler";
  bool loadRemoteConfigOnInitializationInEditor = true;
  bool waitForRemoteConfig = false;
  ServicesConfig servicesConfig;
  std::vector<std::string> ignoredInitializationFailureTypes;
};
BOOST_DESCRIBE_STRUCT(ServicesFacadeConfigNode, (),
                      (initializeCoreAutomatically, remoteConfigHandlerTypeName,
                       loadRemoteConfigOnInitializationInEditor, waitForRemoteConfig, servicesConfig,
                       ignoredInitializationFailureTypes))

class Core {
 public:
  // Before anything else: the catalog of services, and the configuration (ConfigTools::Setup) to start from. Starts
  // the facade when the configuration says so.
  static void Setup(ServiceCatalog catalog);

  static void Initialize(std::function<void(bool)> done = nullptr);
  static void Deinitialize(std::function<void()> done = nullptr);
  // Stops the services without the scene's shut-down; `clear` empties the list of services.
  static void ShutDown(bool clear, std::function<void()> done = nullptr);

  static bool IsInitialized();
  // Runs `started` at once when the library has started, and otherwise once it has, subscribed through `pending`.
  static void WhenInitialized(Tavrin::Subscription& pending, std::function<void()> started);
  static bool IsInitializing();
  static bool IsDeinitializing();
  static bool IsShuttingDown();

  // None before the configuration is loaded and after a stop.
  static std::shared_ptr<Ombrel::Config> Config();
  static IRemoteConfigHandler* RemoteConfigHandler();

  // The services that the library's own modules reach most; none while there is no such service.
  static std::shared_ptr<IActivityService> Activity();
  static std::shared_ptr<IAssetsService> Assets();
  static std::shared_ptr<IInputService> Input();
  static std::shared_ptr<DataService> Data();
  static std::shared_ptr<IFrameHostService> FrameHost();
  static std::shared_ptr<ILocalizationService> Localization();
  // A second name of Localization.
  static std::shared_ptr<ILocalizationService> Locale() { return Localization(); }
  static std::shared_ptr<ILoggerConfiguratorService> LoggerConfigurator();

  // The scene "Core" for the library's own objects, made on first use and again once it is no longer open. Its
  // objects are destroyed when the facade stops. None without a frame host.
  static Tavrin::Scene* Scene();

  // The device's back button. It goes to the focused window of an interface service, or else to a state service;
  // the library has neither, so it changes nothing.
  static void RequestBack() {}

  // The first service in start order that is a T, started or starting; none before a start and after a stop.
  template <typename T>
  static std::shared_ptr<T> GetService() {
    const auto found =
        Services().FindFirst([](const auto& service) { return dynamic_cast<T*>(service.get()) != nullptr; });
    return found ? std::dynamic_pointer_cast<T>(*found) : nullptr;
  }

  // The same as GetService.
  template <typename T>
  static std::shared_ptr<T> GetModule() {
    return GetService<T>();
  }

  static Tavrin::Event<>& WillInitialize();
  static Tavrin::Event<>& InitializationSucceeded();
  static Tavrin::Event<>& InitializationFailed();
  static Tavrin::Event<>& WillDeinitialize();
  static Tavrin::Event<>& Deinitialized();

  // Forgets everything, for tests.
  static void Reset();

 private:
  static const Tavrin::ServiceTable<std::shared_ptr<ICoreService>>& Services();
};

}  // namespace Ombrel

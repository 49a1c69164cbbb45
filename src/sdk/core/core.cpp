#include "sdk/core/core.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "base/report.h"
#include "engine/scene/scene.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/activity.h"
#include "sdk/app/config_tools.h"
#include "sdk/assets/assets_service.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/input_service.h"
#include "sdk/core/logger_configurator.h"
#include "sdk/core/service_order.h"
#include "sdk/core/utilities.h"
#include "sdk/data/data_service.h"
#include "sdk/texts/localization.h"

namespace Ombrel {

namespace {

struct CoreState {
  ServiceCatalog catalog;
  std::shared_ptr<Ombrel::Config> config;
  std::shared_ptr<ServicesFacadeConfigNode> facadeNode;
  std::unique_ptr<IRemoteConfigHandler> handler;
  std::vector<std::unique_ptr<Initializer>> initializers;
  // The services made, in start order, under their own classes.
  Tavrin::ServiceTable<std::shared_ptr<ICoreService>> services;
  std::function<void(bool)> initializationCallback;
  std::function<void()> deinitializationCallback;
  bool initialized = false;
  bool initializing = false;
  bool deinitializing = false;
  bool facadeDeinitializing = false;
  bool shuttingDown = false;

  Tavrin::Event<> willInitialize;
  Tavrin::Event<> initializationSucceeded;
  Tavrin::Event<> initializationFailed;
  Tavrin::Event<> willDeinitialize;
  Tavrin::Event<> deinitialized;
};

CoreState& State() {
  static CoreState state;
  return state;
}

void LoadLocalConfig() {
  CoreState& state = State();
  if (state.config) {
    return;
  }
  state.config = ConfigTools::LoadConfig();
  ConfigTools::SetLiveConfig(state.config);
}

ServicesFacadeConfigNode& FacadeNode() {
  CoreState& state = State();
  if (!state.facadeNode) {
    state.facadeNode = state.config->GetConfigNode<ServicesFacadeConfigNode>();
  }
  return *state.facadeNode;
}

void Finish(bool succeeded) {
  CoreState& state = State();
  Log::InfoFormat("'Core' initialization finished with {}.", succeeded ? "success" : "failure");
  state.initializing = false;
  state.initialized = succeeded;
  if (auto callback = std::exchange(state.initializationCallback, nullptr)) {
    callback(succeeded);
  }
}

std::optional<std::string> ResolveSlot(const ServiceSlot& slot) {
  const std::string path = fmt::format("{}/{}", ServicesFacadeConfigNode::CoreServicesConfigPath, slot.TypeKey);
  const auto configured = State().config->GetProperty(path);
  if (configured && !configured->Value().empty() && !configured->IsNull()) {
    if (!FindClass(State().catalog, configured->Value())) {
      Log::ErrorFormat(
          "The reflected type {} was not found in Assembly. This might have happened because of namespace change. "
          "Please verify your 'Services Facade Config'",
          configured->Value());
      return std::nullopt;
    }
    return configured->Value();
  }
  if (!slot.DefaultType.empty() && FindClass(State().catalog, slot.DefaultType)) {
    return slot.DefaultType;
  }
  return std::nullopt;
}

void StartAt(std::size_t index);

void OnServiceResult(std::size_t index, bool succeeded) {
  CoreState& state = State();
  if (index >= state.initializers.size()) {
    return;
  }
  const Initializer& service = *state.initializers[index];
  Log::InfoFormat("Initialize service of type '{}'", service.ClassName());
  const auto& ignored = FacadeNode().ignoredInitializationFailureTypes;
  const bool counts =
      succeeded || !service.FailCoreOnFailure || std::ranges::find(ignored, service.ClassName()) != ignored.end();
  if (!counts) {
    Log::Error(
        fmt::format("Core initialization failed. Service that failed to initialize is '{}'", service.ClassName()));
    Finish(false);
    return;
  }
  StartAt(index + 1);
}

void StartAt(std::size_t index) {
  CoreState& state = State();
  if (index == state.initializers.size()) {
    Finish(true);
    return;
  }
  Initializer& service = *state.initializers[index];
  if (service.IsServiceInitialized) {
    OnServiceResult(index, true);
    return;
  }
  try {
    if (auto* async = dynamic_cast<IAsyncCoreService*>(service.Instance.get())) {
      Log::InfoFormat("Will initialize service asynchronously: {}", service.Identity);
      service.PendingStart = [index](bool succeeded) { OnServiceResult(index, succeeded); };
      async->Initialize();
      return;
    }
    if (!service.Instance) {
      OnServiceResult(index, false);
      return;
    }
    Log::InfoFormat("Will initialize service synchronously: {}", service.Identity);
    service.Instance->Initialize();
    service.IsServiceInitialized = service.Instance->IsInitialized();
  } catch (const std::exception& error) {
    // A service that throws ends the start as failed, rather than leaving it in progress for good.
    Log::ErrorFormat("Exception while initializing services:\n{}", error.what());
    Finish(false);
    return;
  }
  OnServiceResult(index, service.IsServiceInitialized);
}

void Subscribe(Initializer& service) {
  auto* async = dynamic_cast<IAsyncCoreService*>(service.Instance.get());
  if (!async) {
    return;
  }
  const auto complete = [&service](bool succeeded) {
    service.IsServiceInitialized = succeeded;
    if (auto pending = std::exchange(service.PendingStart, nullptr)) {
      pending(succeeded);
    }
  };
  service.Subscriptions.push_back(async->InitializationSucceeded.Subscribe([complete] { complete(true); }));
  service.Subscriptions.push_back(async->InitializationFailed.Subscribe([complete] { complete(false); }));
  service.Subscriptions.push_back(async->Deinitialized.Subscribe([&service] {
    service.IsServiceInitialized = false;
    if (auto pending = std::exchange(service.PendingStop, nullptr)) {
      pending();
    }
  }));
}

// Makes each service and follows the events of the asynchronous ones; false, after logging, when one cannot be made.
bool CreateServices() {
  CoreState& state = State();
  try {
    for (const auto& service : state.initializers) {
      service->Instance = service->Declaration->Create();
      if (ICoreService* made = service->Instance.get()) {
        state.services.Add(typeid(*made), service->Instance, Tavrin::OnRepeat::KeepFirst);
      }
      Subscribe(*service);
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("Exception while initializing services:\n{}", error.what());
    return false;
  }
  return true;
}

// A failure at any step ends the start as failed, rather than leaving it in progress for good.
void InitializeServices() {
  CoreState& state = State();
  Exceptions::Initialize(state.config->GetPropertyTree("diagnostics"));
  std::vector<std::unique_ptr<Initializer>> all = MakeInitializers(State().catalog, ResolveSlot);
  const auto ordered = InDependencyOrder(state.catalog, all);
  if (!ordered) {
    Finish(false);
    return;
  }
  for (Initializer* service : *ordered) {
    const auto found = std::ranges::find_if(all, [&](const auto& owned) { return owned.get() == service; });
    state.initializers.push_back(std::move(*found));
  }
  if (!CreateServices()) {
    Finish(false);
    return;
  }
  StartAt(0);
}

void StartRemoteConfigHandler() {
  CoreState& state = State();
  const ServicesFacadeConfigNode& node = FacadeNode();
  for (const auto& [name, make] : state.catalog.Handlers) {
    if (name == node.remoteConfigHandlerTypeName) {
      state.handler = make();
    }
  }
  if (!state.handler) {
    InitializeServices();
    return;
  }
  if (state.handler->IsAwaitable() && node.waitForRemoteConfig) {
    state.handler->Initialize([] { InitializeServices(); });
    return;
  }
  state.handler->Initialize(nullptr);
  InitializeServices();
}

void StopFrom(std::size_t remaining, bool clear);

void FinishStop(bool clear) {
  CoreState& state = State();
  if (clear) {
    state.services.TakeAll();
  }
  if (state.config) {
    state.config->ClearWeakReferences();
  }
  ConfigTools::SetLiveConfig(nullptr);
  state.config.reset();
  state.facadeNode.reset();
  state.initializers.clear();
  Exceptions::Deinitialize();
  state.initialized = false;
  state.deinitializing = false;
  if (auto callback = std::exchange(state.deinitializationCallback, nullptr)) {
    callback();
  }
}

void StopFrom(std::size_t remaining, bool clear) {
  CoreState& state = State();
  if (remaining == 0) {
    if (state.handler) {
      state.handler->Deinitialize([clear] {
        State().handler.reset();
        FinishStop(clear);
      });
      return;
    }
    FinishStop(clear);
    return;
  }
  Initializer& service = *state.initializers[remaining - 1];
  Log::InfoFormat("Deinitialize service of type '{}'", service.ClassName());
  const auto next = [remaining, clear] { StopFrom(remaining - 1, clear); };
  if (dynamic_cast<IAsyncCoreService*>(service.Instance.get())) {
    service.PendingStop = next;
    service.Instance->Deinitialize();
    return;
  }
  if (service.Instance) {
    try {
      service.Instance->Deinitialize();
    } catch (const std::exception& error) {
      Tavrin::ReportException("Stopping " + service.ClassName());
    }
  }
  next();
}

void StopInitializer(bool clear, std::function<void()> done) {
  CoreState& state = State();
  if (!state.initialized) {
    Log::Warning("Cannot start deinitialization process until Core is initialized.");
    if (done) {
      done();
    }
    return;
  }
  if (state.deinitializing) {
    Log::Warning(
        "Core is being deinitialized. Cannot start another deinitialization process until current one is "
        "finished.");
    if (done) {
      done();
    }
    return;
  }
  state.deinitializationCallback = std::move(done);
  state.deinitializing = true;
  Log::Info("Deinitializing Core class of type 'Ombrel.Core'");
  StopFrom(state.initializers.size(), clear);
}

}  // namespace

void Core::Setup(ServiceCatalog catalog) {
  State().catalog = std::move(catalog);
  LoadLocalConfig();
  if (FacadeNode().initializeCoreAutomatically) {
    Initialize();
  }
}

void Core::Initialize(std::function<void(bool)> done) {
  CoreState& state = State();
  if (state.initialized) {
    Log::Warning("Core is already initialized. Cannot initialize it again until it's deinitialized.");
    return;
  }
  if (state.initializing) {
    Log::Warning(
        "Core is in process of initialization. Cannot Initialize it again until current initialization process fails "
        "or until it's deinitialized.");
    return;
  }
  state.willInitialize.Raise();
  LoadLocalConfig();
  state.initializationCallback = [done = std::move(done)](bool succeeded) {
    (succeeded ? State().initializationSucceeded : State().initializationFailed).Raise();
    if (done) {
      done(succeeded);
    }
  };
  state.initializing = true;
  state.initializers.clear();
  state.services.TakeAll();
  StartRemoteConfigHandler();
}

void Core::Deinitialize(std::function<void()> done) {
  CoreState& state = State();
  state.willDeinitialize.Raise();
  state.facadeDeinitializing = true;
  if (state.initialized && !state.deinitializing) {
    // The library's objects go before the services they use.
    if (Tavrin::Scene* scene = Scene()) {
      for (const auto& root : scene->Roots()) {
        root->Destroy();
      }
    }
  }
  StopInitializer(true, [done = std::move(done)] {
    State().facadeDeinitializing = false;
    State().deinitialized.Raise();
    if (done) {
      done();
    }
  });
}

void Core::ShutDown(bool clear, std::function<void()> done) {
  CoreState& state = State();
  state.shuttingDown = true;
  state.willDeinitialize.Raise();
  state.facadeDeinitializing = true;
  StopInitializer(clear, [done = std::move(done)] {
    State().facadeDeinitializing = false;
    State().shuttingDown = false;
    State().deinitialized.Raise();
    if (done) {
      done();
    }
  });
}

bool Core::IsInitialized() {
  return State().initialized;
}

void Core::WhenInitialized(Tavrin::Subscription& pending, std::function<void()> started) {
  if (IsInitialized()) {
    started();
  } else {
    pending = InitializationSucceeded().Subscribe(std::move(started));
  }
}

bool Core::IsInitializing() {
  return State().initializing;
}

bool Core::IsDeinitializing() {
  return State().facadeDeinitializing || State().deinitializing;
}

bool Core::IsShuttingDown() {
  return State().shuttingDown;
}

std::shared_ptr<Config> Core::Config() {
  return State().config;
}

IRemoteConfigHandler* Core::RemoteConfigHandler() {
  return State().handler.get();
}

std::shared_ptr<DataService> Core::Data() {
  return GetService<DataService>();
}

std::shared_ptr<IActivityService> Core::Activity() {
  return GetService<IActivityService>();
}

std::shared_ptr<IInputService> Core::Input() {
  return GetService<IInputService>();
}

std::shared_ptr<IAssetsService> Core::Assets() {
  return GetService<IAssetsService>();
}

std::shared_ptr<IFrameHostService> Core::FrameHost() {
  return GetService<IFrameHostService>();
}

std::shared_ptr<ILocalizationService> Core::Localization() {
  return GetService<ILocalizationService>();
}

Tavrin::Scene* Core::Scene() {
  const auto host = std::dynamic_pointer_cast<FrameHostService>(FrameHost());
  if (!host) {
    return nullptr;
  }
  constexpr std::string_view Name = "Core";
  Tavrin::Scene* scene = host->Loop().FindScene(Name);
  return scene ? scene : &host->Loop().CreateScene(std::string(Name));
}

std::shared_ptr<ILoggerConfiguratorService> Core::LoggerConfigurator() {
  return GetService<ILoggerConfiguratorService>();
}

const Tavrin::ServiceTable<std::shared_ptr<ICoreService>>& Core::Services() {
  return State().services;
}

Tavrin::Event<>& Core::WillInitialize() {
  return State().willInitialize;
}

Tavrin::Event<>& Core::InitializationSucceeded() {
  return State().initializationSucceeded;
}

Tavrin::Event<>& Core::InitializationFailed() {
  return State().initializationFailed;
}

Tavrin::Event<>& Core::WillDeinitialize() {
  return State().willDeinitialize;
}

Tavrin::Event<>& Core::Deinitialized() {
  return State().deinitialized;
}

void Core::Reset() {
  ForgetAllDataContainers();
  FirebaseCore::Shared().Deinitialize();
  CoreState& state = State();
  state.initializers.clear();
  state.services.TakeAll();
  state.handler.reset();
  state.config.reset();
  state.facadeNode.reset();
  state.catalog = {};
  state.initialized = state.initializing = state.deinitializing = state.facadeDeinitializing = false;
  state.shuttingDown = false;
  state.initializationCallback = nullptr;
  state.deinitializationCallback = nullptr;
  ConfigTools::SetLiveConfig(nullptr);
}

}  // namespace Ombrel

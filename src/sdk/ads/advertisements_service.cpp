#include "sdk/ads/advertisements_service.h"

#include <fmt/format.h>

#include "engine/scene/frame_loop.h"
#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

AdvertisementsService* currentService = nullptr;
constexpr std::string_view ServiceName = "AdvertisementsService";

}  // namespace

Tavrin::Task<> FrameLoopAdsTiming::NextFrame() {
  return loop.NextFrame();
}

Tavrin::Task<> FrameLoopAdsTiming::Delay(Tavrin::TimeSpan span, Tavrin::CancellationToken token) {
  if (!token.CanBeCancelled()) {
    return loop.Delay(span, Tavrin::TimeKind::Real);
  }
  return Tavrin::WithCancellation(loop.Delay(span, Tavrin::TimeKind::Real), std::move(token));
}

double FrameLoopAdsTiming::SecondsSinceStartup() const {
  return loop.Time().RealTime;
}

AdvertisementsRegistry::Kind& AdvertisementsRegistry::KindOf(std::type_index type, AdResultKindInfo info) {
  for (auto& kind : kinds) {
    if (kind.Type == type) {
      return kind;
    }
  }
  return kinds.push_back({.Type = type, .Info = std::move(info)}), kinds.back();
}

const AdvertisementsRegistry::Kind* AdvertisementsRegistry::Find(std::type_index type) const {
  for (const auto& kind : kinds) {
    if (kind.Type == type) {
      return &kind;
    }
  }
  return nullptr;
}

bool AdvertisementsRegistry::HasSelectorClass(std::string_view name) const {
  for (const auto& kind : kinds) {
    for (const auto& selector : kind.Selectors) {
      if (selector.Name == name) {
        return true;
      }
    }
  }
  return false;
}

bool AdvertisementsRegistry::HasDummyProviders() const {
  for (const auto& kind : kinds) {
    for (const auto& provider : kind.Providers) {
      if (provider.IsDummy) {
        return true;
      }
    }
  }
  return false;
}

std::string AdvertisementsExtensions::TimeSinceStartup() {
  const double seconds = currentService ? currentService->Timing().SecondsSinceStartup() : 0.0;
  return fmt::format("(time={:.2f}s)", seconds);
}

void AdvertisementsExtensions::Use(AdvertisementsService* service) {
  currentService = service;
}

AdvertisementsService* AdvertisementsExtensions::Service() {
  return currentService;
}

Tavrin::Task<std::shared_ptr<IAdState>> AdvertisementsExtensions::PrepareState(
    std::shared_ptr<IAdState> provider, std::function<void(std::string)> prepare, std::function<bool()> isReady,
    std::string kindName, std::string placement, Tavrin::CancellationToken token) {
  static constexpr std::string_view Operation = "PrepareAsync";
  if (!provider) {
    co_return nullptr;
  }
  if (isReady()) {
    co_return provider;
  }
  AdvertisementsService* service = currentService;
  if (!service) {
    throw std::logic_error("There is no ads service to time a prepare");
  }
  const std::int32_t timeoutMs = service->ConfigurationNode()->timeoutPrepareAfterMs;
  const std::string providerName = provider->ClassName();
  // Shared with the handler, which may outlive this wait when the provider stays in Preparing past the time-out.
  struct Completion {
    Tavrin::TaskSource<std::shared_ptr<IAdState>> Source;
    Tavrin::Subscription Handler;
  };
  const auto completion = std::make_shared<Completion>();
  Log::InfoFormat("[Advertisements:{0}] Calling Prepare on {1} {2}", Operation, providerName, TimeSinceStartup());
  try {
    std::weak_ptr<IAdState> weakProvider = provider;
    completion->Handler =
        provider->StateChanged.Subscribe([completion = std::weak_ptr<Completion>(completion), weakProvider, isReady,
                                          token, kindName, providerName](AdState state) {
          const auto held = completion.lock();
          if (!held || state == AdState::Preparing) {
            return;
          }
          try {
            // Unsubscribes itself; the subscription object stays until the wait ends.
            held->Handler.Reset();
            if (token.IsCancelled()) {
              Log::InfoFormat("[Advertisements:{0}] Cancellation requested {1}, provider: {2}",
                              "OnProviderStateChanged", kindName, providerName);
              held->Source.Cancel();
            } else if (state == AdState::Ready || isReady()) {
              Log::InfoFormat("[Advertisements:{0}] Prepare SUCCESS for {1}, provider: {2} is ready {3}", Operation,
                              kindName, providerName, TimeSinceStartup());
              held->Source.SetResult(weakProvider.lock());
            } else if (state == AdState::PrepareFailed) {
              Log::InfoFormat("[Advertisements:{0}] Prepare FAILED for {1}, state:{2} {3}.", Operation, providerName,
                              "PrepareFailed", TimeSinceStartup());
              held->Source.SetResult(nullptr);
            } else {
              Log::InfoFormat(
                  "[Advertisements:{0}] Prepare FAILED - didn't result with provider {1}  being ready, state:{2}, "
                  "returning null {3}.",
                  Operation, providerName, AdStateName(state), TimeSinceStartup());
              held->Source.SetResult(nullptr);
            }
          } catch (const std::exception& error) {
            Log::Error(std::string("[AdvertisementsExtensions:OnProviderStateChanged] Exception in "
                                   "OnProviderStateChanged: ") +
                       error.what() + ". StackTrace: ");
            held->Source.SetException(std::current_exception());
          }
        });
    prepare(std::move(placement));
    Tavrin::CancellationSource delayEnded;
    const Tavrin::Task<> delay = service->Timing().Delay(Tavrin::TimeSpan::FromMilliseconds(timeoutMs), token);
    const Tavrin::Task<> outcome = completion->Source.GetTask();
    const std::size_t first = co_await Tavrin::WhenAny({outcome, delay});
    if (token.IsCancelled()) {
      Log::InfoFormat("[Advertisements:{0}] Cancellation requested  {1}, provider: {2} {3}", Operation, kindName,
                      providerName, TimeSinceStartup());
      co_return nullptr;
    }
    if (first == 1) {
      // A wait that ended without its time passing, as when the frame loop goes, is no time-out: the prepare is
      // abandoned, not failed.
      if (const auto failure = delay.Failure()) {
        std::rethrow_exception(failure);
      }
      if (isReady()) {
        co_return provider;
      }
      Log::InfoFormat("[Advertisements:{0}] Prepare TIMEOUT after {4} for {1}, provider: {2} {3}", Operation, kindName,
                      providerName, TimeSinceStartup(), timeoutMs);
      co_return nullptr;
    }
    co_return completion->Source.GetTask().Result();
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(std::string("[Advertisements:PrepareAsync] Exception in PrepareAsync: ") + error.what() +
               ". StackTrace: ");
    completion->Source.SetException(std::current_exception());
  }
  co_return provider;
}

AdvertisementsService::AdvertisementsService(AdvertisementsHost host) : host(std::move(host)) {
  AdvertisementsExtensions::Use(this);
}

AdvertisementsService::~AdvertisementsService() {
  controllers.clear();
  if (currentService == this) {
    AdvertisementsExtensions::Use(nullptr);
  }
}

std::shared_ptr<AdvertisementsConfigNode> AdvertisementsService::ConfigurationNode() {
  if (!configNode) {
    if (host.Configuration) {
      configNode = host.Configuration();
    } else if (const auto config = Core::Config()) {
      configNode = config->GetConfigNode<AdvertisementsConfigNode>();
    }
    if (!configNode) {
      configNode = std::make_shared<AdvertisementsConfigNode>();
    }
  }
  return configNode;
}

std::vector<AdResultKindInfo> AdvertisementsService::GetAdResultTypes() const {
  std::vector<AdResultKindInfo> kinds;
  for (const auto& kind : host.Registry.Kinds()) {
    if (!kind.Controllers.empty()) {
      kinds.push_back(kind.Info);
    }
  }
  return kinds;
}

std::string AdvertisementsService::GetTypeLabel(std::string_view className, std::string_view argument) {
  std::string label(className.substr(0, className.find('`')));
  if (!argument.empty()) {
    label += "<" + std::string(argument) + ">";
  }
  return label;
}

void AdvertisementsService::OnInitialize() {
  if (!host.Timing) {
    throw std::logic_error("The ads service has no timing");
  }
  AdvertisementsExtensions::Use(this);
  if (tableMade) {
    // A stop keeps the table: lookups still answer the stopped controllers, and a new start makes none.
    return;
  }
  configNode.reset();
  const auto node = ConfigurationNode();
  if (node->adUnitConfigs.empty()) {
    Log::InfoFormat("[{0}] No ad unit configurations found, creating defaults", ServiceName);
  }
  // Once per node, as it is loaded: a missing unit gets its defaults, and legacy selector names their new ones.
  const std::string defaultSelector(host.Registry.HasSelectorClass(AdvertisementsConfigNode::DefaultSelector)
                                        ? AdvertisementsConfigNode::DefaultSelector
                                        : AdvertisementsConfigNode::DefaultFallbackSelector);
  node->InitializeTypes(GetAdResultTypes(), defaultSelector);
  tableMade = true;
  controllers.clear();
  for (const auto& kind : host.Registry.Kinds()) {
    if (kind.Controllers.empty()) {
      Log::InfoFormat("[{0}:{1}] Failed creating a type of controller for {2}", ServiceName, "Initialize",
                      kind.Info.ShortName);
      continue;
    }
    if (auto controller = CreateController(kind)) {
      controllers.emplace_back(kind.Type, controller);
      controller->Initialize();
    } else {
      Log::InfoFormat("[{0}] Controller not created for {1}", ServiceName, kind.Info.ShortName);
    }
    if (controllers.empty()) {
      Log::InfoFormat("[{0}] No suitable providers found", ServiceName);
    }
  }
  if (const auto frameHost = Core::FrameHost()) {
    quitSubscription = frameHost->ApplicationQuit.Subscribe([this] { Deinitialize(); });
  }
}

std::shared_ptr<IAdUnitControllerBase> AdvertisementsService::CreateController(
    const AdvertisementsRegistry::Kind& kind) {
  if (kind.Controllers.size() > 1) {
    Log::InfoFormat("[{0}:{1}] Multiple controller types found for {2},", ServiceName, "Initialize",
                    kind.Info.ShortName);
  }
  auto controller = kind.Controllers.front().Create();
  if (!controller) {
    Log::InfoFormat("[{0}:{1}] Failed creating an instance of {2}", ServiceName, "Initialize",
                    GetTypeLabel("AdUnitController", kind.Info.ShortName));
  }
  return controller;
}

void AdvertisementsService::OnDeinitialize() {
  quitSubscription.Reset();
  for (const auto& [type, controller] : controllers) {
    controller->Deinitialize();
  }
}

std::shared_ptr<IAdUnitControllerBase> AdvertisementsService::GetControllerOfKind(std::type_index kind,
                                                                                  std::string_view shortName) {
  if (!tableMade) {
    Initialize();
  }
  for (const auto& [type, controller] : controllers) {
    if (type == kind) {
      return controller;
    }
  }
  Log::InfoFormat("[{0}:{1}] could not find an instance of controller for result type {2}", ServiceName,
                  "GetAdUnitController", shortName);
  return nullptr;
}

std::shared_ptr<ISelectorMarker> AdvertisementsService::CreateSelector(std::type_index kind, std::string_view shortName,
                                                                       std::string_view fullName) {
  const std::string wanted = ConfigurationNode()->GetSelectorTypeForAdUnit(shortName, fullName);
  const auto* registered = host.Registry.Find(kind);
  const auto find = [registered](std::string_view name) -> const AdvertisementsRegistry::SelectorClass* {
    if (registered) {
      for (const auto& selector : registered->Selectors) {
        if (selector.Name == name) {
          return &selector;
        }
      }
    }
    return nullptr;
  };
  const auto* selectorClass = find(wanted);
  if (!selectorClass && !host.Registry.HasSelectorClass(wanted)) {
    Log::ErrorFormat("[Advertisements:{0}] Could not find selector type {1}, returning default {2}",
                     "GetSelectorTypeForAdUnit", wanted, AdvertisementsConfigNode::DefaultFallbackSelector);
  }
  if (selectorClass) {
    if (auto selector = selectorClass->Create()) {
      return selector;
    }
  }
  const auto* fallback = find(AdvertisementsConfigNode::DefaultFallbackSelector);
  if (!fallback) {
    Log::ErrorFormat("[Advertisements:{0}] NO SELECTOR TYPE FOUND for {1}.", "GetSelector", shortName);
    return nullptr;
  }
  if (selectorClass) {
    Log::InfoFormat("[{0}:{1}] Failed creating selector instance of '{2}', using '{3}' as fallback.", ServiceName,
                    "GetSelector", selectorClass->Name, fallback->Name);
  }
  return fallback->Create();
}

void AdvertisementsService::RaiseEventOf(std::type_index type, const std::function<std::shared_ptr<IAdEvent>()>& make,
                                         const Bind& bind) {
  auto entry = handlers.find(type);
  if (entry == handlers.end()) {
    Handlers made{.Event = make()};
    for (const auto& [kind, controller] : controllers) {
      if (auto call = bind(controller, made.Event)) {
        made.Calls.push_back(std::move(call));
      }
    }
    entry = handlers.emplace(type, std::move(made)).first;
  }
  const std::vector<std::function<void()>> calls = entry->second.Calls;
  for (const auto& call : calls) {
    call();
  }
  const bool shown = type == std::type_index(typeid(FullscreenAdShownEvent));
  if (shown || type == std::type_index(typeid(FullscreenAdHiddenEvent))) {
    try {
      FullscreenAdShown.Raise(shown);
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}] Exception while invoking event {2}.", ServiceName, "FullscreenAdShown", error.what());
    }
  }
}

}  // namespace Ombrel

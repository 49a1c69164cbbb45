// The controller of one ad unit: it owns the unit's providers, asks the unit's selector which one to use, has it load
// an ad, shows it at a placement, turns the provider's states into the unit's events and callbacks, and prepares
// again after a finish, or after a failed prepare with a growing delay. A concrete controller gives the unit's default
// result and may change how it prepares, shows and finishes.
#pragma once

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/scope_guard.h"
#include "sdk/ads/ad_contracts.h"
#include "sdk/ads/advertisements_service.h"
#include "sdk/core/log.h"

namespace Ombrel {

template <AdResultKind T>
class AdUnitController : public virtual IAdUnitController<T>, public Tavrin::Lifetime {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<T>>;
  using PrepareCallback = std::function<void(bool)>;
  using ResultCallback = std::function<void(std::shared_ptr<T>)>;
  using IAdUnitController<T>::Prepare;
  using IAdUnitController<T>::Show;

  static constexpr std::string_view Advertisements = "Advertisements";
  static constexpr std::int32_t RetryDelayMinimumMs = 500;
  static constexpr std::int32_t RetryDelayMaximumMs = 240000;
  // The placement of the prepare that follows the start.
  static constexpr std::string_view InitialPlacement = "initialPlacement";

  // Raised when a prepare starts while no ad is showing.
  Tavrin::Event<> Preparing;
  // Logs every state handled.
  bool logStateEvents = false;

  AdUnitController() = default;
  ~AdUnitController() override { EndLifetime(); }

  AdState State() const override { return currentProvider ? currentProvider->State() : AdState::Default; }
  bool IsReady() const override {
    if (!currentProvider) {
      Log::InfoFormat(
          "[{0}] isReady returning false, as there is no provider (Selector not called? Or Prepare() not "
          "called with auto prepare off, or no providers)",
          this->ClassName());
      return false;
    }
    return currentProvider->IsReady();
  }
  bool IsShowing() const override { return isCurrentlyShowing; }
  bool IsPreparePending() const override {
    return (prepareTask && !prepareTask->IsDone()) || pendingRetries > 0 || finishing ||
           (initialPrepare && !initialPrepare->IsDone());
  }
  Provider CurrentProvider() const override { return currentProvider; }
  const std::vector<Provider>& Providers() const override { return providers; }

  void Initialize() override;
  void Deinitialize() override;

  void Prepare(std::string placement) override;
  void Prepare(PrepareCallback prepareCallback, std::string placement) override {
    if (prepareCallback) {
      prepareResultCallback.push_back(std::move(prepareCallback));
    }
    if (currentProvider && currentProvider->IsReady()) {
      SendPrepareCallback(true);
      return;
    }
    Prepare(std::move(placement));
  }

  void Show(std::string placement) override {
    currentPlacement = placement;
    if ((showTask && !showTask->IsDone()) || showOpen) {
      // The running show's result answers this request's callback too; no second ad is shown.
      return;
    }
    showTask = ShowAsync(std::move(placement));
  }
  void Show(ResultCallback resultCallback, std::string placement) override {
    Log::InfoFormat("[{0}:{1}] Received Show with callback", Advertisements, this->ClassName());
    if (resultCallback) {
      finishedCallback.push_back(std::move(resultCallback));
    }
    Show(std::move(placement));
  }

 protected:
  virtual std::shared_ptr<T> GetDefaultResult() = 0;
  virtual void ShowInternal(std::string placement);
  virtual void HandleFinish(std::shared_ptr<T> result);
  void StateChangedHandler(AdState newState);
  void HandleShowFailed(const std::string& reason);
  Tavrin::Task<> PrepareInternal(std::string placement, bool immediate);

  void SendPrepareCallback(bool result);
  void SendResultCallback(const std::shared_ptr<T>& result);
  void InvokeFinished(const std::shared_ptr<T>& result) { this->Finished.Raise(result); }
  std::shared_ptr<T> GetFailedResult(const std::string& reason) {
    auto result = GetDefaultResult();
    result->WasSuccess = false;
    result->ErrorDescription = reason;
    return result;
  }
  void SetCurrentProvider(Provider provider);
  // Listens to the current provider's states, once.
  void SubscribeToProvider() {
    providerSubscription =
        currentProvider ? currentProvider->StateChanged.Subscribe([this](AdState state) { StateChangedHandler(state); })
                        : Tavrin::Subscription();
  }
  void UnsubscribeFromProvider() { providerSubscription.Reset(); }
  static AdProviderType TypeOf(const IAdUnitProvider<T>& provider) {
    return {provider.ClassName(), dynamic_cast<const ICrossPromoProvider*>(&provider) != nullptr};
  }
  // The service that made the controller; throws when there is none.
  static AdvertisementsService& Service() {
    if (auto* service = AdvertisementsExtensions::Service()) {
      return *service;
    }
    throw std::logic_error("There is no ads service");
  }

  std::vector<Provider> providers;
  bool prepareOnFinished = false;
  bool retryPrepareOnFailed = false;
  std::string currentPlacement;
  std::vector<ResultCallback> finishedCallback;
  std::vector<PrepareCallback> prepareResultCallback;
  std::optional<Tavrin::Task<>> prepareTask;
  std::optional<Tavrin::Task<>> showTask;
  // The prepare that follows the start; not a request's, so a request does not wait for it.
  std::optional<Tavrin::Task<>> initialPrepare;
  std::optional<Tavrin::CancellationSource> cancelTokenSource;
  bool isCurrentlyShowing = false;
  Provider currentProvider;
  std::shared_ptr<ISelector<T>> currentSelector;
  std::shared_ptr<AdvertisementsConfigNode> configNode;
  std::int32_t retryDelayInterval = RetryDelayMinimumMs;

 private:
  Tavrin::Task<> InitialPrepare();
  Tavrin::Task<> GuardedPrepare(std::string placement);
  Tavrin::Task<> ShowAsync(std::string placement);
  Tavrin::Task<> RunDelayedExecutions();
  Tavrin::Task<> DelayedPrepareCall(std::string placement);
  void OnReady() {
    SendPrepareCallback(true);
    this->Ready.Raise();
  }
  bool IsCancelled() const { return cancelTokenSource && cancelTokenSource->IsCancelled(); }

  // From the provider's show call until the finish, so that a second request shows no second ad.
  bool showOpen = false;
  // A Ready reported while showing, delivered after the finish.
  bool readyAfterFinish = false;
  std::int32_t pendingRetries = 0;
  // A finish's delayed work runs, which prepares again after the retry's delay.
  bool finishing = false;
  Tavrin::Subscription providerSubscription;
};

template <AdResultKind T>
void AdUnitController<T>::Initialize() {
  providers.clear();
  AdvertisementsService& service = Service();
  currentSelector = service.template GetSelector<T>();
  configNode = service.ConfigurationNode();
  if (!currentSelector) {
    Log::ErrorFormat("[{0}:{1}:{2}] Selector returned from service was null.", Advertisements, this->ClassName(),
                     "Initialize");
  }
  const bool useDummies = service.Registry().HasDummyProviders() && configNode->useDummyProvidersOnDevice;
  const AdvertisementsAdUnitConfiguration unit = configNode->GetConfigForAdUnit(T::ShortName);
  const bool autoPrepare = unit.autoPrepare;
  prepareOnFinished = unit.AutoPrepareOnFinished();
  retryPrepareOnFailed = unit.AutoPrepareOnPrepareFailed();
  if (const auto* kind = service.Registry().Find(typeid(T))) {
    for (const auto& providerClass : kind->Providers) {
      if (providerClass.IsDummy && !useDummies) {
        continue;
      }
      try {
        const auto typed = std::dynamic_pointer_cast<IAdUnitProvider<T>>(providerClass.Create());
        if (!typed) {
          Log::ErrorFormat(
              "[{0}:{1}]: Failed to create instance of {2} (Possibly not implementing "
              "IAdsProviderAsync<{3}>).",
              Advertisements, "AdUnitController", providerClass.Name, T::ShortName);
          continue;
        }
        typed->Initialize();
        providers.push_back(typed);
      } catch (const std::exception&) {
        // A provider that cannot be made or started is left out; the rest of the unit works.
      }
    }
  }
  if (autoPrepare) {
    initialPrepare = InitialPrepare();
  }
}

template <AdResultKind T>
void AdUnitController<T>::Deinitialize() {
  for (const auto& provider : providers) {
    try {
      provider->Deinitialize();
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}:{2}] Provider {3} failed to stop: {4}", Advertisements, this->ClassName(),
                       "Deinitialize", provider->ClassName(), error.what());
    }
  }
  providers.clear();
  if (cancelTokenSource) {
    cancelTokenSource->Cancel();
  }
  prepareOnFinished = false;
  // A stopped provider shows nothing more: the unit lets go of it.
  UnsubscribeFromProvider();
  SetCurrentProvider(nullptr);
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::InitialPrepare() {
  try {
    co_await Service().Timing().NextFrame();
    co_await PrepareInternal(std::string(InitialPlacement), false);
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}]: Exception while preparing:{2}. Stack:{3}", Advertisements, this->ClassName(),
                     error.what(), "");
  }
}

template <AdResultKind T>
void AdUnitController<T>::Prepare(std::string placement) {
  if (isCurrentlyShowing) {
    Log::InfoFormat("[{0}:{1}:Prepare] Prepare was called while showing, is not allowed", Advertisements,
                    this->ClassName());
    return;
  }
  currentPlacement = placement;
  if (!prepareTask || prepareTask->IsDone()) {
    prepareTask = GuardedPrepare(std::move(placement));
    return;
  }
  Log::InfoFormat("[{0}:{1}:Prepare] Prepare() was already running, doing nothing", Advertisements, this->ClassName());
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::GuardedPrepare(std::string placement) {
  try {
    co_await PrepareInternal(std::move(placement), false);
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}]: Exception while preparing:{2}. Stack:{3}", Advertisements, this->ClassName(),
                     error.what(), "");
  }
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::PrepareInternal(std::string placement, bool immediate) {
  static constexpr std::string_view Operation = "PrepareInternal";
  UnsubscribeFromProvider();
  if (providers.empty()) {
    Log::InfoFormat("[{0}:{1}:{2}] No providers were found.", Advertisements, this->ClassName(), Operation);
    StateChangedHandler(AdState::PrepareFailed);
    co_return;
  }
  currentPlacement = placement;
  if (cancelTokenSource) {
    cancelTokenSource->Cancel();
  }
  cancelTokenSource.emplace();
  const AdState state = State();
  if (state == AdState::PreInitialization || state == AdState::Finished || state == AdState::Default) {
    StateChangedHandler(AdState::Preparing);
  }
  const std::string selectorName = currentSelector ? currentSelector->ClassName() : "null";
  Provider selected;
  if (currentSelector) {
    try {
      selected = co_await currentSelector->SelectProvider(providers, placement, immediate, cancelTokenSource->Token());
    } catch (const Tavrin::TaskCancelled&) {
      if (!IsAlive()) {
        throw;
      }
      Log::InfoFormat("[{0}:{1}:{2}] Prepare was cancelled, aborting", Advertisements, this->ClassName(), Operation);
      co_return;
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}:{2}] Selector {3} threw an exception {4}.", Advertisements, this->ClassName(),
                       Operation, selectorName, error.what());
      SetCurrentProvider(nullptr);
      StateChangedHandler(AdState::PrepareFailed);
      co_return;
    }
  }
  SetCurrentProvider(selected);
  if (!selected) {
    Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned null.", Advertisements, this->ClassName(), Operation,
                    selectorName);
    StateChangedHandler(AdState::PrepareFailed);
    co_return;
  }
  Log::InfoFormat("[{0}:{1}:{2}] Selector {3} returned {4}, it's state is {5}.", Advertisements, this->ClassName(),
                  Operation, selectorName, selected->ClassName(), AdStateName(selected->State()));
  SubscribeToProvider();
  if (!selected->IsReady()) {
    Log::InfoFormat("[{0}:{1}:{2}] Provider was not ready, trying to prepare async.", Advertisements, this->ClassName(),
                    Operation);
    cancelTokenSource->Cancel();
    cancelTokenSource.emplace();
    try {
      co_await AdvertisementsExtensions::PrepareAsync<T>(selected, placement, cancelTokenSource->Token());
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}:{2}] Provider {3} threw an exception on prepare {4}. Stack:{5}", Advertisements,
                       this->ClassName(), Operation, selected->ClassName(), error.what(), "");
    }
    Log::InfoFormat("[{0}:{1}:{2}] Finished awaiting prepare, state is {3}, isReady={4}", Advertisements,
                    this->ClassName(), Operation, AdStateName(selected->State()),
                    selected->IsReady() ? "True" : "False");
  }
  if (!selected->IsReady()) {
    Log::InfoFormat("[{0}:{1}:{2} Provider failed to get ready.", Advertisements, this->ClassName(), Operation);
    if (selected->State() != AdState::PrepareFailed) {
      StateChangedHandler(AdState::PrepareFailed);
    }
  } else if (!immediate) {
    StateChangedHandler(AdState::Ready);
  }
}

template <AdResultKind T>
void AdUnitController<T>::StateChangedHandler(AdState newState) {
  this->StateChanged.Raise(newState);
  if (logStateEvents) {
    Log::InfoFormat("[{0}:{1}] Received controller state: {2}.", Advertisements, this->ClassName(),
                    AdStateName(newState));
  }
  switch (newState) {
    case AdState::Preparing:
      if (!isCurrentlyShowing) {
        Preparing.Raise();
      }
      break;
    case AdState::PrepareFailed:
      this->PrepareFailed.Raise();
      SendPrepareCallback(false);
      if (retryPrepareOnFailed && !IsCancelled() && !providers.empty()) {
        Tavrin::Detach(DelayedPrepareCall(currentPlacement));
      }
      break;
    case AdState::Ready:
      retryDelayInterval = RetryDelayMinimumMs;
      if (isCurrentlyShowing) {
        readyAfterFinish = true;
      } else {
        OnReady();
      }
      break;
    case AdState::Showing:
      isCurrentlyShowing = true;
      this->Showing.Raise();
      break;
    case AdState::ShowFailed:
      HandleShowFailed("Show Failed");
      break;
    case AdState::Clicked:
      this->Clicked.Raise();
      break;
    case AdState::Finished:
      HandleFinish(currentProvider ? currentProvider->CurrentResult() : nullptr);
      break;
    case AdState::WillShow:
    case AdState::Hidden:
    case AdState::PreInitialization:
    case AdState::Default:
      break;
  }
}

template <AdResultKind T>
void AdUnitController<T>::SendPrepareCallback(bool result) {
  for (const auto& callback : std::exchange(prepareResultCallback, {})) {
    try {
      callback(result);
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}] A prepare callback failed: {2}", Advertisements, this->ClassName(), error.what());
    }
  }
  this->AvailabilityChanged.Raise(result);
}

template <AdResultKind T>
void AdUnitController<T>::SendResultCallback(const std::shared_ptr<T>& result) {
  for (const auto& callback : std::exchange(finishedCallback, {})) {
    try {
      callback(result);
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}] A result callback failed: {2}", Advertisements, this->ClassName(), error.what());
    }
  }
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::ShowAsync(std::string placement) {
  if (!prepareTask || prepareTask->IsDone()) {
    prepareTask = PrepareInternal(placement, true);
  }
  try {
    co_await *prepareTask;
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}:{2}]: Exception while preparing {3}.", Advertisements, this->ClassName(), "Show",
                     error.what());
  }
  ShowInternal(std::move(placement));
}

template <AdResultKind T>
void AdUnitController<T>::ShowInternal(std::string placement) {
  static constexpr std::string_view Operation = "ShowInternal";
  if (!currentProvider) {
    Log::InfoFormat("[{0}:{1}:{2}] Current provider is null (returned from selector {3}), cannot show.", Advertisements,
                    this->ClassName(), Operation, currentSelector ? currentSelector->ClassName() : "null");
    HandleShowFailed("No provider available");
    return;
  }
  Log::InfoFormat("[{0}:{1}:{2}] Calling Show() using provider '{3}'.", Advertisements, this->ClassName(), Operation,
                  currentProvider->ClassName());
  try {
    showOpen = true;
    // A failing handler fails the show: the provider is not asked to show what the game was not ready for.
    this->WillShow.RaiseOrThrow();
    currentProvider->Show(std::move(placement));
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}. Stack {4}", Advertisements, this->ClassName(),
                     Operation, error.what(), "");
    // A show that never started still finishes, so that its callbacks and the units waiting on it hear of it.
    HandleShowFailed(std::string("Exception while showing: ") + error.what());
  }
}

template <AdResultKind T>
void AdUnitController<T>::HandleShowFailed(const std::string& reason) {
  isCurrentlyShowing = false;
  this->ShowFailed.Raise();
  std::shared_ptr<T> result = currentProvider ? currentProvider->CurrentResult() : nullptr;
  if (result) {
    result->WasSuccess = false;
    result->ErrorDescription += reason + " Provider was: " + currentProvider->ClassName();
  } else {
    Log::InfoFormat("[{0}:{1}] Show failed with reason: {2}", Advertisements, this->ClassName(), reason);
    result = GetFailedResult(reason);
  }
  HandleFinish(std::move(result));
}

template <AdResultKind T>
void AdUnitController<T>::HandleFinish(std::shared_ptr<T> result) {
  isCurrentlyShowing = false;
  showOpen = false;
  if (!result) {
    result = GetDefaultResult();
  }
  if (currentProvider) {
    result->ProviderType = TypeOf(*currentProvider);
  }
  Log::InfoFormat("[{0}:{1}] Finished state reached with result :{2}", Advertisements, this->ClassName(),
                  result->ToString());
  UnsubscribeFromProvider();
  SetCurrentProvider(nullptr);
  if (currentSelector) {
    currentSelector->OnFinished(result);
  }
  InvokeFinished(result);
  SendResultCallback(result);
  this->StateChanged.Raise(AdState::Finished);
  Tavrin::Detach(RunDelayedExecutions());
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::RunDelayedExecutions() {
  finishing = true;
  const Tavrin::ScopeGuard finished([this] { finishing = false; });
  try {
    co_await Service().Timing().NextFrame();
    if (std::exchange(readyAfterFinish, false)) {
      OnReady();
    }
    co_await Service().Timing().NextFrame();
    if (prepareOnFinished && !IsCancelled()) {
      Tavrin::Detach(DelayedPrepareCall(currentPlacement));
    }
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while executing delayed events {3}", Advertisements, this->ClassName(),
                     "RunDelayedExecutions", error.what());
  }
}

template <AdResultKind T>
Tavrin::Task<> AdUnitController<T>::DelayedPrepareCall(std::string placement) {
  // One retry waits at a time: a failure while one waits, or a finish, would otherwise start a second chain of them.
  if (pendingRetries > 0) {
    co_return;
  }
  ++pendingRetries;
  bool waited = false;
  {
    const Tavrin::ScopeGuard counted([this] { --pendingRetries; });
    const std::int32_t interval = retryDelayInterval;
    try {
      co_await Service().Timing().Delay(Tavrin::TimeSpan::FromMilliseconds(interval), {});
      waited = true;
    } catch (const std::exception& error) {
      Log::ErrorFormat("[{0}:{1}] The retry's wait failed: {2}", Advertisements, this->ClassName(), error.what());
    }
    if (waited) {
      if (retryDelayInterval * 2 > RetryDelayMaximumMs) {
        Log::InfoFormat("[{0}:{1}] Retrying prepare after {2} ms.", Advertisements, this->ClassName(),
                        retryDelayInterval);
      } else {
        Log::InfoFormat("[{0}:{1}] Retrying prepare after {2} ms, increasing time to {3}", Advertisements,
                        this->ClassName(), retryDelayInterval, retryDelayInterval * 2);
        retryDelayInterval *= 2;
      }
    }
  }
  if (waited) {
    Prepare(std::move(placement));
  }
}

template <AdResultKind T>
void AdUnitController<T>::SetCurrentProvider(Provider provider) {
  if (provider != currentProvider && configNode && configNode->debugProviderStateChanges) {
    Log::Info("[" + this->ClassName() + "] Changing current provider to " +
              (provider ? provider->ClassName() : std::string("null")));
  }
  currentProvider = std::move(provider);
}

}  // namespace Ombrel

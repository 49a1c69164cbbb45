/*
 * Runs the banner as a background loop that picks a provider, shows it, reports a finish and waits
 * before the next pass. The optional cancellation source stands for the running loop: starting
 * another, hiding, destroying, quitting and core shutdown all cancel it. Two flags, whether a
 * banner is wanted and whether a fullscreen ad is up, decide if the loop comes back after that ad.
 */
#include "sdk/ads/ad_controllers.h"

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"

namespace Ombrel {

BannerController::BannerController() {
  // Without a service the defaults stay: a 25000 ms refresh and no reaction to focus.
  if (auto* service = AdvertisementsExtensions::Service()) {
    const auto node = service->ConfigurationNode();
    refreshTime = node->bannerRefreshTimeMs;
    destroyBannersOnFocusLost = node->destroyBannersOnFocusLost;
  }
  Core::WhenInitialized(coreInitialized, [this] { SubscribeToHost(); });
  coreDeinitialized = Core::Deinitialized().Subscribe([this] { CancelAndUnsubscribe(); });
}

BannerController::~BannerController() {
  // Comes before the cancellation, because SwapTimer asks IsAlive when a cancellation reaches it.
  EndLifetime();
  CancelAndUnsubscribe();
}

void BannerController::SubscribeToHost() {
  const auto host = Core::FrameHost();
  if (!host) {
    return;
  }
  quitSubscription = host->ApplicationQuit.Subscribe([this] { CancelAndUnsubscribe(); });
  if (destroyBannersOnFocusLost) {
    focusSubscription = host->ApplicationFocus.Subscribe([this](bool focused) { OnFocus(focused); });
  }
}

// May run several times, from quit, core shutdown and the destructor; once cts is empty there is
// nothing left to cancel.
void BannerController::CancelAndUnsubscribe() {
  quitSubscription.Reset();
  focusSubscription.Reset();
  if (cts) {
    cts->Cancel();
    cts.reset();
  }
}

void BannerController::Prepare(std::string placement) {
  currentPlacement = std::move(placement);
}

void BannerController::ShowInternal(std::string placement) {
  wasBannerShown = true;
  isCurrentlyShowing = true;
  // The wish is already recorded above, so the hidden event starts the loop later.
  if (isFullscrenAdShown) {
    Log::Info("[Advertisements:BannerController:ShowInternal] Not showing banner because isFullscreenAdShown is true");
    return;
  }
  // The old loop holds only a token, so replacing the source without cancelling would leave two
  // loops swapping banners.
  if (cts) {
    cts->Cancel();
  }
  cts.emplace();
  Tavrin::Detach(SwapTimer(std::move(placement), cts->Token()));
}

Tavrin::Task<> BannerController::SwapTimer(std::string placement, Tavrin::CancellationToken token) {
  while (true) {
    if (token.IsCancelled()) {
      Log::InfoFormat("{0} {1} Swap timer cancelled", Preamble, "SwapTimer");
      co_return;
    }
    try {
      Log::InfoFormat("{0} {1} Calling {2}", Preamble, "SwapTimer", "ShowBannerAsync");
      co_await ShowBannerAsync(placement, token);
      // The relays do not pass Finished on, so the loop reports it, once for each pass that did
      // not throw.
      StateChangedHandler(AdState::Finished);
    } catch (const Tavrin::TaskCancelled&) {
      if (!IsAlive()) {
        throw;
      }
      Log::InfoFormat("{0} {1} Swap timer cancelled", Preamble, "SwapTimer");
      // A cancellation ends the loop, while any other failure below is logged and falls through to
      // the delay, so a failing provider is tried again at the refresh pace and not in a tight
      // loop.
      co_return;
    } catch (const std::exception& error) {
      Log::ErrorFormat("{0} Exception while performing {1} in {2}: {3}", Preamble, "ShowInternal", "SwapTimer",
                       error.what());
    }
    Log::InfoFormat("{0} {1} Starting delay of {2} ms", Preamble, "SwapTimer", refreshTime);
    // The delay gets no token: a loop cancelled 5 s into a 25 s wait sleeps the other 20 s, then
    // ends at the check on top.
    co_await Service().Timing().Delay(Tavrin::TimeSpan::FromMilliseconds(refreshTime), {});
  }
}

Tavrin::Task<> BannerController::ShowBannerAsync(std::string placement, Tavrin::CancellationToken token) {
  static constexpr std::string_view Operation = "ShowBannerAsync";
  if (!currentSelector) {
    Log::InfoFormat("[{0}:{1}] Current selector is nul ", Advertisements, Operation);
    co_return;
  }
  const Provider provider = co_await currentSelector->SelectProvider(providers, placement, false, token);
  if (!provider) {
    Log::InfoFormat("[{0}:{1}] Current provider is null (returned from selector {2}), cannot show.", Advertisements,
                    Operation, currentSelector->ClassName());
    co_return;
  }
  if (!provider->IsReady()) {
    co_await AdvertisementsExtensions::PrepareAsync<IBannerAdResult>(provider, placement, token);
  }
  Log::InfoFormat("[{0}:{1}] Selector {2} returned {3}, isReady = {4}", Advertisements, Operation,
                  currentSelector->ClassName(), provider->ClassName(), provider->IsReady() ? "True" : "False");
  SetCurrentProvider(provider);
  // The banner's own relay carries the showing states; the unit's handler, left by a prepare, would tell them twice.
  UnsubscribeFromProvider();
  // One relay per provider, however often it is chosen; a second would tell each state twice.
  if (!relays.contains(provider.get())) {
    relays[provider.get()] = provider->StateChanged.Subscribe([this](AdState state) {
      if (state == AdState::WillShow || state == AdState::Showing || state == AdState::ShowFailed ||
          state == AdState::Clicked) {
        StateChangedHandler(state);
      }
    });
  }
  Log::InfoFormat("[{0}:{1}] Calling Show() using provider '{2}'.", Advertisements, Operation, provider->ClassName());
  try {
    if (currentProvider) {
      currentProvider->Show(placement);
    }
    // Runs after Show, so the previous banner stays up until the new one has been asked for; if
    // Show throws, the others are not hidden.
    HideOthers(currentProvider);
  } catch (const std::exception& error) {
    Log::ErrorFormat("[{0}:{1}:{2}] Exception while showing {3}.", Advertisements, ClassName(), "ShowInternal",
                     error.what());
  }
}

// Records the provider's type before the selector, the listeners and the callback receive the
// result. The current provider is not reset here, as Hide and OnFocus still work on it.
void BannerController::HandleFinish(std::shared_ptr<IBannerAdResult> result) {
  if (!result) {
    result = GetDefaultResult();
  }
  if (currentProvider) {
    result->ProviderType = TypeOf(*currentProvider);
    UnsubscribeFromProvider();
  }
  if (currentSelector) {
    currentSelector->OnFinished(result);
  }
  InvokeFinished(result);
  SendResultCallback(result);
  StateChanged.Raise(AdState::Finished);
}

// A null argument matches no provider, so all that can hide are hidden. One that throws does not
// keep the rest from hiding.
void BannerController::HideOthers(const Provider& shown) {
  for (const auto& provider : providers) {
    if (provider == shown) {
      continue;
    }
    if (auto* hideable = dynamic_cast<IHideableAdProvider*>(provider.get())) {
      try {
        hideable->Hide();
      } catch (const std::exception& error) {
        Log::InfoFormat("[{0}] Exception while hiding {1}: {2}", Preamble, provider->ClassName(), error.what());
      }
    }
  }
}

void BannerController::Hide() {
  // While a fullscreen ad is up the wish for a banner is kept, and OnAdEvent uses it to bring the
  // banner back. With no such ad, hiding withdraws it.
  if (!isFullscrenAdShown) {
    wasBannerShown = false;
  }
  isCurrentlyShowing = false;
  HideOthers(nullptr);
  if (auto* hideable = dynamic_cast<IHideableAdProvider*>(currentProvider.get())) {
    hideable->Hide();
  }
  if (cts) {
    cts->Cancel();
    cts.reset();
  }
}

void BannerController::Destroy() {
  for (const auto& provider : providers) {
    if (auto* destroyable = dynamic_cast<IDestroyableAdProvider*>(provider.get())) {
      try {
        destroyable->Destroy();
      } catch (const std::exception& error) {
        Log::InfoFormat("[{0}] Exception while destroying {1}: {2}", Preamble, provider->ClassName(), error.what());
      }
    }
  }
  isCurrentlyShowing = false;
  // Left running, the loop would show a banner again on its next pass.
  if (cts) {
    cts->Cancel();
    cts.reset();
  }
}

void BannerController::OnAdEvent(const FullscreenAdShownEvent&) {
  // Set before Hide, which would otherwise clear wasBannerShown and leave nothing to restore.
  isFullscrenAdShown = true;
  Hide();
}

void BannerController::OnAdEvent(const FullscreenAdHiddenEvent&) {
  isFullscrenAdShown = false;
  if (wasBannerShown) {
    ShowInternal(currentPlacement);
  }
}

void BannerController::OnFocus(bool focused) {
  if (!focused) {
    Hide();
    return;
  }
  // Called only when destroyBannersOnFocusLost is set. A provider in another state, such as
  // ShowFailed, is not shown again.
  if (currentProvider &&
      (currentProvider->State() == AdState::Showing || currentProvider->State() == AdState::Hidden)) {
    Log::Info("[Advertisements:BannerController] Showing banner again");
    currentProvider->Show(currentPlacement);
  }
}

}  // namespace Ombrel

/*
 * Turns the mediation SDK's ads into providers that the ads service can prepare and show.
 * `Prepare` waits for the SDK's start, binds the events once and asks for an ad; from there the
 * SDK's callbacks move the provider's state on and fill in the current result. `Show` makes a new
 * result and hands over to the `ShowInternal` of the kind. The fullscreen kinds share one template
 * and differ in ad kind and log texts, while the banner keeps its own flags for loaded, queued and
 * hidden. Paid impressions are passed on through the ads service.
 */
#include "sdk/ads/applovin_max_providers.h"

#include <fmt/format.h>

#include "sdk/ads/advertisements_service.h"
#include "sdk/ads/applovin_max.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

using Tavrin::IMaxSdk;
using Tavrin::MaxAdInfo;
using Tavrin::MaxAdKind;
using Tavrin::MaxErrorInfo;

// Takes a pointer so that a missing info can still be logged as text; the handlers below pass the
// address of the reference they were given.
std::string ExpandAdInfo(const MaxAdInfo* adInfo) {
  if (adInfo == nullptr) {
    return "Null adInfo";
  }
  return "adUnitId " + adInfo->AdUnitIdentifier + " networkName " + adInfo->NetworkName +
         fmt::format(" creativeIdentifier {0} placement {1} revenue {2}", adInfo->CreativeIdentifier, adInfo->Placement,
                     adInfo->Revenue);
}

std::string ExpandErrorInfo(const MaxErrorInfo* errorInfo) {
  if (errorInfo == nullptr) {
    return "Null error info";
  }
  return fmt::format(
      "Code={0} Message={1} AdLoadFailureInfo={2} MediatedNetworkErrorMessage= {3} "
      "errorInfo.ToString(){4}",
      Tavrin::MaxErrorCodeName(errorInfo->Code), errorInfo->Message, errorInfo->AdLoadFailureInfo,
      errorInfo->MediatedNetworkErrorMessage, errorInfo->ToString());
}

namespace {

// The line that each event of an ad unit logs: "[AlMAX Interstitial] OnInterstitialDisplayEvent AdUnit = id what".
void LogAdEvent(const std::string& preamble, std::string_view event, const std::string& adUnitId,
                const std::string& detail) {
  Log::Info(preamble + " " + std::string(event) + " AdUnit = " + adUnitId + " " + detail);
}

}  // namespace

template <AdResultKind T>
AlMaxAdUnitIds& AlMaxProviderBase<T>::Ids() {
  // A static in a template exists once per `T`: providers of the same kind share these ids, while
  // each kind has its own copy. `Initialize` therefore fills the set for its own kind only and has
  // to run before an id is read.
  static AlMaxAdUnitIds ids;
  return ids;
}

template <AdResultKind T>
std::shared_ptr<T> AlMaxProviderBase<T>::CurrentResult() {
  // Made on demand, so an SDK event that comes before any `Show` still finds a result to write to.
  if (!currentResult) {
    currentResult = CreateResult(currentPlacement);
  }
  return currentResult;
}

template <AdResultKind T>
void AlMaxProviderBase<T>::Initialize() {
  const auto config = Core::Config();
  // Without a library configuration the default node leaves the ad unit ids empty.
  const auto node = config ? config->GetConfigNode<AlmaxConfigNode>() : std::make_shared<AlmaxConfigNode>();
  AlMaxAdUnitIds& ids = Ids();
  ids.videoId = node->videoId;
  ids.interstitialId = node->interstitialId;
  ids.bannerId = node->bannerId;
  ids.appOpenId = node->appOpenAdId;
}

template <AdResultKind T>
void AlMaxProviderBase<T>::Prepare(std::string placement) {
  Log::InfoFormat("[{0}]: prepare starting (state {1})", this->ClassName(), AdStateName(State()));
  // An empty placement keeps the one from the last call, both here and in `Show`.
  if (!placement.empty()) {
    currentPlacement = std::move(placement);
  }
  // An ad that is already there is not loaded again. The state is left as it is, so it need not be
  // `Ready` after this return.
  if (this->IsReady()) {
    Log::InfoFormat("{0}: Prepare not starting (already in state {1})", Preamble(), AdStateName(State()));
    return;
  }
  // Set before the call below, because the completion may run within it and the SDK's events then
  // move the state further; set afterwards, it would overwrite their result.
  SetState(AdState::Preparing);
  Log::InfoFormat("{0}: prepare starting", Preamble());
  // The completion can wait in the process-wide start state for longer than this provider lives.
  // The watch is therefore asked before `this` is touched.
  AlmaxInitializer::EnsureInitialization([this, alive = this->Watch()] {
    if (!alive.IsAlive()) {
      return;
    }
    // The completion runs for each `Prepare` that gets this far and may run twice for the one that
    // started the SDK, but the events are bound only once. Binding comes before `PrepareInternal`,
    // so that the answer to the load is not missed.
    if (!eventBindingComplete) {
      BindEvents();
      eventBindingComplete = true;
    }
    PrepareInternal();
  });
}

template <AdResultKind T>
void AlMaxProviderBase<T>::Show(std::string placement) {
  Log::InfoFormat("{0}: {1} show starting (state {2})", Preamble(), "Show", AdStateName(State()));
  if (!placement.empty()) {
    currentPlacement = std::move(placement);
  }
  // The preparation is started but not waited for. An interstitial with no ad yet goes on to
  // `ShowInternal` and ends in `ShowFailed`, while a banner stays queued until it loads.
  if (State() != AdState::Ready) {
    Prepare(currentPlacement);
  }
  // A new result for each show, so the success, click and reward marks of the last one do not
  // carry over. It has to be in place before `ShowInternal`, which may write to it.
  currentResult = CreateResult(currentPlacement);
  SetState(AdState::WillShow);
  ShowInternal();
}

template <AdResultKind T>
void AlMaxProviderBase<T>::OnImpressionSuccessEvent(const std::string& /*adUnitId*/, const MaxAdInfo& adInfo) {
  const AdImpressionInfo impression{.Mediation = std::string(MediationName),
                                    .AdNetwork = adInfo.NetworkName,
                                    .AdFormat = adInfo.AdFormat,
                                    .AdUnitId = adInfo.AdUnitIdentifier,
                                    .Placement = adInfo.Placement,
                                    .Revenue = adInfo.Revenue};
  // Without a running ads service the impression is dropped.
  if (const auto service = Core::GetService<IAdvertisementsService>()) {
    service->AdImpression.Raise(impression);
  }
}

template <AdResultKind T, typename Result>
bool AlMaxFullscreenProvider<T, Result>::IsReady() const {
  // Asks the SDK and not the provider's own state, so the two can differ: after an ad was hidden
  // the state is `Finished`, yet this is true again as soon as the SDK holds another ad. The SDK's
  // start is tested first, so no ad is asked for before it.
  const IMaxSdk& sdk = MaxSdk::Get();
  return sdk.IsInitialized() && sdk.IsReady(kind, UnitId());
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::PrepareInternal() {
  // Only starts the load; `OnLoaded` or `OnLoadFailed` brings the answer and sets the state.
  MaxSdk::Get().Load(kind, UnitId());
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::ShowInternal() {
  // A rewarded ad goes to the SDK unasked, which answers whatever becomes of it; the other kinds are asked first.
  if (kind != MaxAdKind::Rewarded && !IsReady()) {
    Log::Info("[" + this->ClassName() + ":ShowInternal]");
    Log::Info(fmt::format("{0} is called to show while its ad is not ready", Tavrin::MaxAdKindName(kind)));
    FailShow();
    return;
  }
  try {
    // A show that throws sends no event that could end it, so the handler below moves the state
    // from `WillShow` to `ShowFailed` itself.
    MaxSdk::Get().Show(kind, UnitId(), this->currentPlacement, "");
  } catch (const std::exception& error) {
    Log::ErrorFormat("{0} The show could not start: {1}", this->Preamble(), error.what());
    FailShow();
  }
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::FailShow() {
  // The result is filled before the state changes, so that code reacting to the state finds it
  // complete; `OnDisplayed` and `OnClicked` keep the same order.
  this->CurrentResult()->WasSuccess = false;
  this->SetState(AdState::ShowFailed);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::BindEvents() {
  // The callbacks belong to the ad kind, not to one ad unit, and the handlers do not compare the
  // unit id they receive. They capture a bare `this`, so no subscription may outlive the provider;
  // each is kept in a member for `UnbindEvents` to end.
  Tavrin::MaxAdCallbacks& callbacks = MaxSdk::Get().CallbacksOf(kind);
  revenuePaid = callbacks.OnAdRevenuePaidEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { this->OnImpressionSuccessEvent(unit, info); });
  loaded = callbacks.OnAdLoadedEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnLoaded(unit, info); });
  loadFailed = callbacks.OnAdLoadFailedEvent.Subscribe(
      [this](const std::string& unit, const MaxErrorInfo& error) { OnLoadFailed(unit, error); });
  displayed = callbacks.OnAdDisplayedEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnDisplayed(unit, info); });
  displayFailed =
      callbacks.OnAdDisplayFailedEvent.Subscribe([this](const std::string& unit, const MaxErrorInfo& error,
                                                        const MaxAdInfo& info) { OnDisplayFailed(unit, error, info); });
  clicked = callbacks.OnAdClickedEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnClicked(unit, info); });
  hidden = callbacks.OnAdHiddenEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnHidden(unit, info); });
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::UnbindEvents() {
  // An event added to `BindEvents` needs its subscription in this list too, or its handler stays
  // bound after the others are gone.
  for (Tavrin::Subscription* subscription :
       {&revenuePaid, &loaded, &loadFailed, &displayed, &displayFailed, &clicked, &hidden}) {
    subscription->Reset();
  }
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnLoaded(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  // The format is built in two steps. The inner call puts in the event's name and turns doubled
  // braces into single ones: "OnInterstitialLoadedEvent" gives "{0} OnInterstitialLoadedEvent
  // AdUnit = {1} {2}", which the log call then fills. An event text must therefore contain no
  // braces.
  Log::InfoFormat(fmt::format("{{0}} {} AdUnit = {{1}} {{2}}", texts.Loaded), this->Preamble(), adUnitId,
                  ExpandAdInfo(&adInfo));
  // The revenue is set before `Ready`, so that code comparing ready providers by it does not see
  // the value of an earlier ad.
  this->SetExpectedRevenue(adInfo.Revenue);
  this->SetState(AdState::Ready);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnLoadFailed(const std::string& adUnitId, const MaxErrorInfo& errorInfo) {
  Log::InfoFormat(fmt::format("{{0}} {} AdUnit = {{1}} {{2}}", texts.LoadFailed), this->Preamble(), adUnitId,
                  ExpandErrorInfo(&errorInfo));
  // A load that found no ad failed to prepare, for every kind: no show was asked for.
  this->SetState(AdState::PrepareFailed);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnDisplayed(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  LogAdEvent(this->Preamble(), texts.Displayed, adUnitId, ExpandAdInfo(&adInfo));
  // Success means that the ad came on screen, not that it was watched to its end; a reward is
  // marked separately by `AlMaxRewardedProvider`.
  this->CurrentResult()->WasSuccess = true;
  this->SetState(AdState::Showing);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnDisplayFailed(const std::string& adUnitId, const MaxErrorInfo& errorInfo,
                                                         const MaxAdInfo& adInfo) {
  // Interstitial and app open ads log the error here, rewarded ads the ad's info, as
  // `DisplayFailureTellsError` says. The new state is the same for both.
  LogAdEvent(this->Preamble(), texts.DisplayFailed, adUnitId,
             texts.DisplayFailureTellsError ? ExpandErrorInfo(&errorInfo) : ExpandAdInfo(&adInfo));
  this->SetState(AdState::ShowFailed);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnClicked(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  LogAdEvent(this->Preamble(), texts.Clicked, adUnitId, ExpandAdInfo(&adInfo));
  this->CurrentResult()->WasClicked = true;
  this->SetState(AdState::Clicked);
}

template <AdResultKind T, typename Result>
void AlMaxFullscreenProvider<T, Result>::OnHidden(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  LogAdEvent(this->Preamble(), texts.Hidden, adUnitId, ExpandAdInfo(&adInfo));
  this->SetState(AdState::Finished);
}

// The texts are used for log lines only; which events are bound follows from the ad kind.
AlMaxInterstitialProvider::AlMaxInterstitialProvider()
    : AlMaxFullscreenProvider(MaxAdKind::Interstitial, {.Loaded = "OnInterstitialLoadedEvent",
                                                        .LoadFailed = "OnInterstitialFailedEvent",
                                                        .Displayed = "OnInterstitialDisplayEvent",
                                                        .DisplayFailed = "InterstitialFailedToDisplayEvent",
                                                        .Clicked = "OnInterstitialClickedEvent",
                                                        .Hidden = "OnInterstitialDismissedEvent",
                                                        .DisplayFailureTellsError = true}) {}

AlMaxRewardedProvider::AlMaxRewardedProvider()
    : AlMaxFullscreenProvider(MaxAdKind::Rewarded, {.Loaded = "OnRewardedAdLoadedEvent",
                                                    .LoadFailed = "OnRewardedAdFailedEvent",
                                                    .Displayed = "OnRewardedAdDisplayedEvent",
                                                    .DisplayFailed = "OnRewardedAdFailedToDisplayEvent",
                                                    .Clicked = "OnRewardedAdClickedEvent",
                                                    .Hidden = "OnRewardedAdDismissedEvent",
                                                    .DisplayFailureTellsError = false}) {}

void AlMaxRewardedProvider::BindEvents() {
  // The shared events come from the base class; the reward is an extra event of the rewarded kind.
  // It marks the current result and leaves the state alone, so the ad still ends through
  // `OnHidden`.
  AlMaxFullscreenProvider::BindEvents();
  rewardReceived = MaxSdk::Get().Callbacks.Rewarded.OnAdReceivedRewardEvent.Subscribe(
      [this](const std::string& adUnitId, const Tavrin::MaxReward& reward, const MaxAdInfo& adInfo) {
        Log::Info(Preamble() + " OnRewardedAdReceivedRewardEvent AdUnit = " + adUnitId + "  Label=" + reward.Label +
                  " " + ExpandAdInfo(&adInfo));
        CurrentResult()->WasRewarded = true;
      });
}

void AlMaxRewardedProvider::UnbindEvents() {
  // Mirrors `BindEvents`: the base class does not know of the reward's subscription, which has to
  // be ended here.
  AlMaxFullscreenProvider::UnbindEvents();
  rewardReceived.Reset();
}

AlmaxAppOpenProvider::AlmaxAppOpenProvider()
    : AlMaxFullscreenProvider(MaxAdKind::AppOpen, {.Loaded = "OnAppOpenLoadedEvent",
                                                   .LoadFailed = "OnAppOpenLoadFailedEvent",
                                                   .Displayed = "OnAppOpenDisplayEvent",
                                                   .DisplayFailed = "OnAppOpenFailedToDisplayEvent",
                                                   .Clicked = "OnAppOpenClickedEvent",
                                                   .Hidden = "OnAppOpenDismissedEvent",
                                                   .DisplayFailureTellsError = true}) {}

void AlmaxAppOpenProvider::PrepareInternal() {
  // An unset id is reported here and does not reach the SDK's load.
  if (UnitId().empty()) {
    Log::ErrorFormat("{0} AppOpenId is not set! Please check your Almax Provider config.", Preamble());
    return;
  }
  AlMaxFullscreenProvider::PrepareInternal();
}

bool AlMaxBannerProvider::IsReady() const {
  // Unlike the fullscreen kinds, the banner goes by its own flag, which `OnLoaded` sets and
  // `Destroy` clears.
  return MaxSdk::Get().IsInitialized() && bannerLoaded;
}

void AlMaxBannerProvider::PrepareInternal() {
  IMaxSdk& sdk = MaxSdk::Get();
  // The starter's completion may run before the SDK reports itself initialized. Nothing is created
  // then; the completion's second run, after the SDK's event, gets past this check.
  if (!sdk.IsInitialized()) {
    return;
  }
  sdk.CreateBanner(Ids().bannerId, Tavrin::MaxBannerPosition::BottomCenter);
  // Hidden right after it is created, so that preparing a banner does not put it on screen;
  // `ShowInternal` brings it up.
  sdk.HideBanner(Ids().bannerId);
}

void AlMaxBannerProvider::ShowInternal() {
  // Both flags are set before the check, so they also hold for a banner that is still loading:
  // `OnLoaded` will show it, and an earlier `Hide` no longer counts. With no banner loaded the
  // state stays at `WillShow`.
  showAfterLoad = true;
  hideRequested = false;
  if (IsReady()) {
    MaxSdk::Get().ShowBanner(Ids().bannerId);
    CurrentResult()->WasSuccess = true;
    SetState(AdState::Showing);
    return;
  }
  Log::InfoFormat("{0} Banner showing queued already, aborting show (waiting for banner to load)", Preamble());
}

void AlMaxBannerProvider::Hide() {
  Log::InfoFormat("{0} Hiding banner", Preamble());
  // The SDK is told only once it has started, but the state and the flag change in either case.
  // `hideRequested` is for a load still under way, which would otherwise bring the banner back.
  if (MaxSdk::Get().IsInitialized()) {
    MaxSdk::Get().HideBanner(Ids().bannerId);
  }
  SetState(AdState::Hidden);
  hideRequested = true;
}

void AlMaxBannerProvider::Destroy() {
  Log::InfoFormat("{0} Banner destroyed", Preamble());
  MaxSdk::Get().DestroyBanner(Ids().bannerId);
  // Makes `IsReady` false, so the next `Prepare` goes on to create a banner again instead of
  // returning early.
  bannerLoaded = false;
}

void AlMaxBannerProvider::BindEvents() {
  // No shown or hidden events are bound for banners: `ShowInternal` and `Hide` set those states
  // themselves.
  Tavrin::MaxAdCallbacks& callbacks = MaxSdk::Get().Callbacks.Banner;
  revenuePaid = callbacks.OnAdRevenuePaidEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnImpressionSuccessEvent(unit, info); });
  loaded = callbacks.OnAdLoadedEvent.Subscribe(
      [this](const std::string& unit, const MaxAdInfo& info) { OnLoaded(unit, info); });
  loadFailed = callbacks.OnAdLoadFailedEvent.Subscribe([this](const std::string& unit, const MaxErrorInfo& error) {
    Log::InfoFormat("{0} OnBannerLoadedFailed AdUnit = {1} {2}", Preamble(), unit, ExpandErrorInfo(&error));
    SetState(AdState::PrepareFailed);
  });
  clicked = callbacks.OnAdClickedEvent.Subscribe([this](const std::string& unit, const MaxAdInfo& info) {
    Log::InfoFormat("{0} ClickOnBanner AdUnit = {1} {2}", Preamble(), unit, ExpandAdInfo(&info));
    SetState(AdState::Clicked);
  });
}

void AlMaxBannerProvider::UnbindEvents() {
  for (Tavrin::Subscription* subscription : {&revenuePaid, &loaded, &loadFailed, &clicked}) {
    subscription->Reset();
  }
}

void AlMaxBannerProvider::OnLoaded(const std::string& adUnitId, const MaxAdInfo& adInfo) {
  // A hide asked for since the last show wins over this load. The flag is cleared after the call
  // because `Hide` sets it itself; the other way round it would stay set.
  if (hideRequested) {
    Hide();
    hideRequested = false;
    return;
  }
  Log::InfoFormat("{0} {1} AdUnit = {2} {3}", Preamble(), "OnAdLoaded", adUnitId, ExpandAdInfo(&adInfo));
  // Has to be set before the queued show below: `ShowInternal` asks `IsReady`, and with the flag
  // still false it would only queue the show again.
  bannerLoaded = true;
  SetExpectedRevenue(adInfo.Revenue);
  // Only a banner still being prepared becomes `Ready`. For a queued show the state is already
  // `WillShow`, stays so here and goes to `Showing` in `ShowInternal`; a new load for a banner on
  // screen does not set it back from `Showing` to `Ready`.
  if (State() == AdState::PreInitialization || State() == AdState::Preparing) {
    SetState(AdState::Ready);
  }
  if (showAfterLoad) {
    Log::InfoFormat("{0} {1} Showing banner on load as show was queued", Preamble(), "OnAdLoaded");
    showAfterLoad = false;
    ShowInternal();
    return;
  }
  Log::InfoFormat("{0} {1} Banner loaded, but hiding since show is not queued", Preamble(), "OnAdLoaded");
  MaxSdk::Get().HideBanner(Ids().bannerId);
}

// The templates' members are defined in this source and not in the header, so each kind used
// elsewhere has to be instantiated here; without its line a new kind would fail to link. The lines
// stand after the definitions because only members defined by then are instantiated.
template class AlMaxProviderBase<IBannerAdResult>;
template class AlMaxProviderBase<IInterstitialAdResult>;
template class AlMaxProviderBase<IRewardedAdResult>;
template class AlMaxProviderBase<IAppOpenAdResult>;
template class AlMaxFullscreenProvider<IInterstitialAdResult, InterstitialAdResult>;
template class AlMaxFullscreenProvider<IRewardedAdResult, RewardedAdResult>;
template class AlMaxFullscreenProvider<IAppOpenAdResult, AppOpenAdResult>;

// Only records how to make the providers; an object is made when the entry's `Create` is called.
// The names are plain strings, so renaming a C++ class does not change them.
void AddAlMaxProviders(AdvertisementsRegistry& registry) {
  registry.AddProvider<IBannerAdResult, AlMaxBannerProvider>("Ombrel.Advertisements.AppLovinMAX.AlMaxBannerProvider");
  registry.AddProvider<IInterstitialAdResult, AlMaxInterstitialProvider>(
      "Ombrel.Advertisements.AppLovinMAX.AlMaxInterstitialProvider");
  registry.AddProvider<IRewardedAdResult, AlMaxRewardedProvider>(
      "Ombrel.Advertisements.AppLovinMAX.AlMaxRewardedProvider");
}

}  // namespace Ombrel

// The contracts of the ads service: the states that providers and unit controllers go through, the providers that
// load and show ads of one kind, the selectors that choose among them, the unit controllers that callers drive, the
// events that fullscreen ads raise across units, and the service that holds one controller per kind of ad.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/cancellation.h"
#include "base/async/event.h"
#include "base/async/task.h"
#include "sdk/ads/ad_results.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

// Used by number in stored and logged forms.
enum class AdState : std::int32_t {
  PreInitialization = 0,
  Preparing = 1,
  PrepareFailed = 2,
  Ready = 3,
  WillShow = 4,
  Showing = 5,
  ShowFailed = 6,
  Clicked = 7,
  Hidden = 8,
  Finished = 9,
  // No provider: a controller that has none selected reports this.
  Default = 10,
};
BOOST_DESCRIBE_ENUM(AdState, PreInitialization, Preparing, PrepareFailed, Ready, WillShow, Showing, ShowFailed, Clicked,
                    Hidden, Finished, Default)

// "Ready", "PrepareFailed", ...
std::string_view AdStateName(AdState state);

// Something that goes through the ad states and tells each one.
class IAdState {
 public:
  virtual ~IAdState() = default;

  virtual AdState State() const = 0;
  // Told every state, a repeated one too.
  Tavrin::Event<AdState> StateChanged;

  // The class's own name, as logs and results name it.
  virtual std::string ClassName() const = 0;
};

// The base of every provider: it keeps its state and tells each change.
class StateEventBase : public virtual IAdState {
 public:
  AdState State() const override { return state; }

 protected:
  // Stores the state, also when unchanged, and tells it.
  void SetState(AdState newState);
  // Stores the state without telling it; always logged.
  void SetStateWithoutNotify(AdState newState);

 private:
  AdState state = AdState::PreInitialization;
};

// One source of ads of a kind: the mediation, or cross-promotion.
template <AdResultKind T>
class IAdUnitProvider : public virtual IAdState {
 public:
  // The result of the current show, which the controller reads when the provider reports Finished.
  virtual std::shared_ptr<T> CurrentResult() = 0;
  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  virtual void Prepare(std::string placement) = 0;
  virtual void Show(std::string placement) = 0;
  virtual bool IsReady() const = 0;
  // What one impression of the loaded ad is expected to earn.
  virtual double ExpectedRevenue() const = 0;
};

// Abilities a provider may have besides.
class IHideableAdProvider {
 public:
  virtual ~IHideableAdProvider() = default;
  virtual void Hide() = 0;
};

class IDestroyableAdProvider {
 public:
  virtual ~IDestroyableAdProvider() = default;
  virtual void Destroy() = 0;
};

class IPlacementCap {
 public:
  virtual ~IPlacementCap() = default;
  virtual bool IsCapped(std::string_view placement) const = 0;
};

class ICrossPromoProvider {
 public:
  virtual ~ICrossPromoProvider() = default;
  virtual void AddTrackingParameter(std::string key, std::string value) = 0;
};

// The provider as a cross-promotion one; null for a mediation provider.
template <typename Provider>
ICrossPromoProvider* AsCrossPromo(const std::shared_ptr<Provider>& provider) {
  return dynamic_cast<ICrossPromoProvider*>(provider.get());
}

// Marks providers made for tests; they are left out unless the configuration asks for them.
class IDummyProvider {
 public:
  virtual ~IDummyProvider() = default;
};

class ISelectorMarker {
 public:
  virtual ~ISelectorMarker() = default;
  virtual std::string ClassName() const = 0;
};

// Chooses the provider of the next ad of a kind.
template <AdResultKind T>
class ISelector : public ISelectorMarker {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<T>>;

  // The chosen provider, or none. `immediate` is set when a show waits for the answer.
  virtual Tavrin::Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement, bool immediate,
                                                Tavrin::CancellationToken token) = 0;
  // Told the result of every finished ad.
  virtual void OnFinished(std::shared_ptr<T> result) = 0;
};

// Events that one unit raises for the others through the service.
class IAdEvent {
 public:
  virtual ~IAdEvent() = default;
};

// A fullscreen ad is about to show, and has gone.
class FullscreenAdShownEvent final : public IAdEvent {};
class FullscreenAdHiddenEvent final : public IAdEvent {};

template <typename TEvent>
class IAdEventHandler {
 public:
  virtual ~IAdEventHandler() = default;
  virtual void OnAdEvent(const TEvent& adEvent) = 0;
};

template <typename T>
class IAdStateChangeEvents {
 public:
  virtual ~IAdStateChangeEvents() = default;

  Tavrin::Event<> Ready;
  Tavrin::Event<> PrepareFailed;
  Tavrin::Event<> WillShow;
  Tavrin::Event<> Showing;
  Tavrin::Event<> ShowFailed;
  Tavrin::Event<> Clicked;
  Tavrin::Event<std::shared_ptr<T>> Finished;
};

inline constexpr std::string_view DefaultAdPlacement = "default";

// One unit's controller, whatever its kind.
class IAdUnitControllerBase : public virtual IAdState {
 public:
  virtual bool IsReady() const = 0;
  virtual bool IsShowing() const = 0;
  // A prepare cycle runs, or a retry waits its delay: another request now would load nothing sooner.
  virtual bool IsPreparePending() const = 0;
  // Told every prepare outcome.
  Tavrin::Event<bool> AvailabilityChanged;

  virtual void Initialize() = 0;
  virtual void Deinitialize() = 0;
  // Both return at once; the work goes on in the background.
  virtual void Prepare(std::string placement) = 0;
  virtual void Show(std::string placement) = 0;
  void Prepare() { Prepare(std::string(DefaultAdPlacement)); }
  void Show() { Show(std::string(DefaultAdPlacement)); }
};

template <AdResultKind T>
class IAdUnitController : public virtual IAdUnitControllerBase, public IAdStateChangeEvents<T> {
 public:
  using Provider = std::shared_ptr<IAdUnitProvider<T>>;
  using PrepareCallback = std::function<void(bool)>;
  using ResultCallback = std::function<void(std::shared_ptr<T>)>;

  using IAdUnitControllerBase::Prepare;
  using IAdUnitControllerBase::Show;

  // The provider chosen by the last prepare; none before one, and after every finish.
  virtual Provider CurrentProvider() const = 0;
  // The callback tells the next prepare outcome, once.
  virtual void Prepare(PrepareCallback prepareCallback, std::string placement) = 0;
  // The callback receives the result of the next finish, once.
  virtual void Show(ResultCallback resultCallback, std::string placement) = 0;
  void Prepare(PrepareCallback prepareCallback) {
    Prepare(std::move(prepareCallback), std::string(DefaultAdPlacement));
  }
  void Show(ResultCallback resultCallback) { Show(std::move(resultCallback), std::string(DefaultAdPlacement)); }
  virtual const std::vector<Provider>& Providers() const = 0;
};

class IBannerController : public virtual IAdUnitController<IBannerAdResult> {
 public:
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
};

using IInterstitialController = IAdUnitController<IInterstitialAdResult>;
using IRewardedController = IAdUnitController<IRewardedAdResult>;

// The ads service: one controller per kind of ad, and the callbacks of impressions and fullscreen ads.
class IAdvertisementsService : public virtual ICoreService {
 public:
  // Every paid impression, for the revenue tracking.
  Tavrin::Event<const AdImpressionInfo&> AdImpression;
  // True when a fullscreen ad is about to show, false when it has gone.
  Tavrin::Event<bool> FullscreenAdShown;

  // The controller of the kind, or none with the reason logged.
  template <AdResultKind T>
  std::shared_ptr<IAdUnitController<T>> GetAdUnitController() {
    return std::dynamic_pointer_cast<IAdUnitController<T>>(GetControllerOfKind(typeid(T), T::ShortName));
  }
  template <AdResultKind T>
  std::shared_ptr<IAdUnitController<T>> GetController() {
    return GetAdUnitController<T>();
  }

 protected:
  virtual std::shared_ptr<IAdUnitControllerBase> GetControllerOfKind(std::type_index kind,
                                                                     std::string_view shortName) = 0;
};

// The controller of app-open ads, shown as the app comes to the front. Nothing implements it here.
class IAppOpenAdsController : public virtual IAdUnitController<IAppOpenAdResult> {
 public:
  virtual std::string Placement() const = 0;
  virtual void SetPlacement(std::string placement) = 0;
};

// The service that decides when an app-open ad is loaded and shown. Nothing implements it here.
class IAppOpenAdsService : public virtual ICoreService {
 public:
  virtual bool AdsDisabled() const = 0;
  virtual bool AdsRemotelyDisabled() const = 0;
  virtual bool IsAdReady() const = 0;
  virtual std::shared_ptr<IAppOpenAdsController> Controller() const = 0;
  virtual void ResetConditions() = 0;
  virtual void DisableAds(bool disable) = 0;
  virtual void SetPlacement(std::string placement) = 0;
  virtual void ShowAdIfConditionsAreMet() = 0;
  virtual void LoadAdIfConditionsAreMet() = 0;
};

// The three usual controllers, or none where the service has no controller of that kind.
std::shared_ptr<IInterstitialController> GetInterstitialController(IAdvertisementsService& service);
std::shared_ptr<IRewardedController> GetRewardedController(IAdvertisementsService& service);
std::shared_ptr<IBannerController> GetBannerController(IAdvertisementsService& service);

}  // namespace Ombrel

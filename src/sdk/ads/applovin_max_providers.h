// The ads service's providers over the mediation SDK, one per kind of ad: each starts the SDK through
// `AlmaxInitializer` on its first prepare, binds the SDK's callbacks of its kind once, and turns them into ad states
// and the result of the ad being shown. Every revenue callback becomes an impression of the ads service.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/async/event.h"
#include "base/async/lifetime.h"
#include "platform/services/max_sdk.h"
#include "sdk/ads/ad_contracts.h"

namespace Ombrel {

class AdvertisementsRegistry;

// The ad unit ids of each kind, copied from the configuration by each provider's `Initialize`.
struct AlMaxAdUnitIds {
  std::string videoId;
  std::string interstitialId;
  std::string bannerId;
  std::string appOpenId;
};

// "adUnitId … networkName … creativeIdentifier … placement … revenue …", or "Null adInfo".
std::string ExpandAdInfo(const Tavrin::MaxAdInfo* adInfo);
// "Code=… Message=… AdLoadFailureInfo=… MediatedNetworkErrorMessage= … errorInfo.ToString()…", or "Null error info".
std::string ExpandErrorInfo(const Tavrin::MaxErrorInfo* errorInfo);

// A lifetime, so that a start of the SDK that completes after the provider has gone leaves it alone.
template <AdResultKind T>
class AlMaxProviderBase : public StateEventBase, public IAdUnitProvider<T>, public Tavrin::Lifetime {
 public:
  static constexpr std::string_view MediationName = "AlMAX";

  std::shared_ptr<T> CurrentResult() override;
  void Initialize() override;
  void Deinitialize() override { UnbindEvents(); }
  void Prepare(std::string placement) override;
  void Show(std::string placement) override;
  double ExpectedRevenue() const override { return expectedRevenue; }

 protected:
  virtual std::shared_ptr<T> CreateResult(const std::string& placement) = 0;
  virtual void PrepareInternal() = 0;
  virtual void ShowInternal() = 0;
  virtual std::string Preamble() const { return "[AlMaxProviderBase]"; }
  virtual void BindEvents() = 0;
  virtual void UnbindEvents() = 0;

  void SetExpectedRevenue(double revenue) { expectedRevenue = revenue; }
  void OnImpressionSuccessEvent(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);

  // Shared by every provider of the kind.
  static AlMaxAdUnitIds& Ids();

  std::string currentPlacement;
  bool eventBindingComplete = false;
  std::shared_ptr<T> currentResult;

 private:
  double expectedRevenue = 0;
};

// The full-screen kinds share their handling of the SDK's callbacks; they differ in their texts, unit id and calls.
template <AdResultKind T, typename Result>
class AlMaxFullscreenProvider : public AlMaxProviderBase<T> {
 public:
  bool IsReady() const override;

 protected:
  // The kind's names in the SDK's callbacks, such as "Interstitial" in "OnInterstitialLoadedEvent".
  struct Texts {
    std::string_view Loaded;
    std::string_view LoadFailed;
    std::string_view Displayed;
    std::string_view DisplayFailed;
    std::string_view Clicked;
    std::string_view Hidden;
    // Whether the display failure's line tells the error, or the ad.
    bool DisplayFailureTellsError = true;
  };

  AlMaxFullscreenProvider(Tavrin::MaxAdKind kind, Texts texts) : kind(kind), texts(texts) {}

  virtual const std::string& UnitId() const = 0;

  std::shared_ptr<T> CreateResult(const std::string& placement) override { return std::make_shared<Result>(placement); }
  void PrepareInternal() override;
  void ShowInternal() override;
  void BindEvents() override;
  void UnbindEvents() override;

  // A show that the SDK cannot take ends as a failed one, so that no caller waits on it.
  void FailShow();

  Tavrin::MaxAdKind kind;
  Texts texts;

 private:
  void OnLoaded(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);
  void OnLoadFailed(const std::string& adUnitId, const Tavrin::MaxErrorInfo& errorInfo);
  void OnDisplayed(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);
  void OnDisplayFailed(const std::string& adUnitId, const Tavrin::MaxErrorInfo& errorInfo,
                       const Tavrin::MaxAdInfo& adInfo);
  void OnClicked(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);
  void OnHidden(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);

  Tavrin::Subscription revenuePaid;
  Tavrin::Subscription loaded;
  Tavrin::Subscription loadFailed;
  Tavrin::Subscription displayed;
  Tavrin::Subscription displayFailed;
  Tavrin::Subscription clicked;
  Tavrin::Subscription hidden;
};

class AlMaxInterstitialProvider final : public AlMaxFullscreenProvider<IInterstitialAdResult, InterstitialAdResult> {
 public:
  AlMaxInterstitialProvider();
  std::string ClassName() const override { return "AlMaxInterstitialProvider"; }

 protected:
  std::string Preamble() const override { return "[AlMAX Interstitial]"; }
  const std::string& UnitId() const override { return Ids().interstitialId; }
};

class AlMaxRewardedProvider final : public AlMaxFullscreenProvider<IRewardedAdResult, RewardedAdResult> {
 public:
  AlMaxRewardedProvider();
  std::string ClassName() const override { return "AlMaxRewardedProvider"; }

 protected:
  std::string Preamble() const override { return "[AlMAX Rewarded]"; }
  const std::string& UnitId() const override { return Ids().videoId; }
  void BindEvents() override;
  void UnbindEvents() override;

 private:
  Tavrin::Subscription rewardReceived;
};

class AlmaxAppOpenProvider final : public AlMaxFullscreenProvider<IAppOpenAdResult, AppOpenAdResult> {
 public:
  AlmaxAppOpenProvider();
  std::string ClassName() const override { return "AlmaxAppOpenProvider"; }

 protected:
  std::string Preamble() const override { return "[AlMAX AppOpen]"; }
  const std::string& UnitId() const override { return Ids().appOpenId; }
  void PrepareInternal() override;
};

class AlMaxBannerProvider final : public AlMaxProviderBase<IBannerAdResult>,
                                  public IHideableAdProvider,
                                  public IDestroyableAdProvider {
 public:
  std::string ClassName() const override { return "AlMaxBannerProvider"; }
  bool IsReady() const override;
  void Hide() override;
  void Destroy() override;

 protected:
  std::string Preamble() const override { return "[AlMAX Banner]"; }
  std::shared_ptr<IBannerAdResult> CreateResult(const std::string& placement) override {
    return std::make_shared<BannerAdResult>(placement);
  }
  void PrepareInternal() override;
  void ShowInternal() override;
  void BindEvents() override;
  void UnbindEvents() override;

 private:
  void OnLoaded(const std::string& adUnitId, const Tavrin::MaxAdInfo& adInfo);

  bool bannerLoaded = false;
  bool showAfterLoad = false;
  bool hideRequested = false;
  Tavrin::Subscription revenuePaid;
  Tavrin::Subscription loaded;
  Tavrin::Subscription loadFailed;
  Tavrin::Subscription clicked;
};

// Adds the mediation's providers to the registry, in the order of the kinds: banner, interstitial, rewarded. The
// app-open provider has no unit to serve and is left out.
void AddAlMaxProviders(AdvertisementsRegistry& registry);

}  // namespace Ombrel

// The ads stack over providers that play what a test scripts: a fill or none, and each show's outcome. It is the
// shipped service, controllers and facade, with recording providers and a plain selector in place of the mediation,
// so that a test drives a video from a screen's button to the provider and back to its toast and callback.
#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "sdk/ads/ad_controllers.h"
#include "sdk/ads/advertisements_service.h"

namespace Tavrin {
class FrameLoop;
}

namespace Tavrin::Testing {

// What a prepare comes to.
enum class AdFill { Fills, NoFill, StaysPreparing };

// What a show comes to, as the mediation reports it.
enum class AdOutcome {
  // Shown, rewarded and closed.
  Reward,
  // Shown and closed before the reward.
  Cancel,
  // Failed to display.
  DisplayFailed,
  // Closed without ever showing.
  HiddenUnshown,
  // The mediation's show call throws.
  Throw,
  // Shown, and nothing more until the test finishes it.
  Hold,
};

template <Ombrel::AdResultKind T, typename Result>
class RecordingAdProvider : public Ombrel::StateEventBase, public Ombrel::IAdUnitProvider<T> {
 public:
  explicit RecordingAdProvider(std::string name) : name(std::move(name)) {}

  std::string ClassName() const override { return name; }
  std::shared_ptr<T> CurrentResult() override {
    if (!result) {
      result = std::make_shared<Result>(placement);
    }
    return result;
  }
  void Initialize() override { ++Initializations; }
  void Deinitialize() override { ++Deinitializations; }
  void Prepare(std::string where) override {
    Prepares.push_back(where);
    placement = std::move(where);
    SetState(Ombrel::AdState::Preparing);
    if (Fill == AdFill::Fills) {
      loaded = true;
      SetState(Ombrel::AdState::Ready);
    } else if (Fill == AdFill::NoFill) {
      SetState(Ombrel::AdState::PrepareFailed);
    }
  }
  void Show(std::string where) override {
    Shows.push_back(where);
    placement = std::move(where);
    result = std::make_shared<Result>(placement);
    if (Outcome == AdOutcome::Throw) {
      throw std::runtime_error("The mediation refused the show");
    }
    loaded = false;
    switch (Outcome) {
      case AdOutcome::Reward:
      case AdOutcome::Cancel:
        result->WasSuccess = true;
        SetState(Ombrel::AdState::Showing);
        if constexpr (requires { result->WasRewarded; }) {
          result->WasRewarded = Outcome == AdOutcome::Reward;
        }
        SetState(Ombrel::AdState::Finished);
        break;
      case AdOutcome::DisplayFailed:
        SetState(Ombrel::AdState::ShowFailed);
        break;
      case AdOutcome::HiddenUnshown:
        SetState(Ombrel::AdState::Finished);
        break;
      case AdOutcome::Hold:
        result->WasSuccess = true;
        SetState(Ombrel::AdState::Showing);
        break;
      case AdOutcome::Throw:
        break;
    }
  }
  bool IsReady() const override { return loaded; }
  double ExpectedRevenue() const override { return 0; }

  // Finishes a held show, rewarded or not.
  void Close(bool rewarded) {
    if constexpr (requires { result->WasRewarded; }) {
      result->WasRewarded = rewarded;
    }
    SetState(Ombrel::AdState::Finished);
  }
  void Report(Ombrel::AdState state) {
    loaded = loaded || state == Ombrel::AdState::Ready;
    SetState(state);
  }
  // No more fills, and the loaded ad, if any, is gone.
  void RunDry() {
    Fill = AdFill::NoFill;
    loaded = false;
  }

  AdFill Fill = AdFill::Fills;
  AdOutcome Outcome = AdOutcome::Reward;
  std::vector<std::string> Prepares;
  std::vector<std::string> Shows;
  int Initializations = 0;
  int Deinitializations = 0;

 private:
  std::string name;
  std::string placement;
  bool loaded = false;
  std::shared_ptr<Result> result;
};

using RecordingRewardedProvider = RecordingAdProvider<Ombrel::IRewardedAdResult, Ombrel::RewardedAdResult>;
using RecordingInterstitialProvider = RecordingAdProvider<Ombrel::IInterstitialAdResult, Ombrel::InterstitialAdResult>;

class RecordingBannerProvider final : public RecordingAdProvider<Ombrel::IBannerAdResult, Ombrel::BannerAdResult>,
                                      public Ombrel::IHideableAdProvider,
                                      public Ombrel::IDestroyableAdProvider {
 public:
  using RecordingAdProvider::RecordingAdProvider;
  void Hide() override { ++Hides; }
  void Destroy() override { ++Destroys; }

  int Hides = 0;
  int Destroys = 0;
};

// The first ready provider, else the first that a prepare makes ready, in list order.
template <Ombrel::AdResultKind T>
class InOrderSelector final : public Ombrel::ISelector<T> {
 public:
  using Provider = typename Ombrel::ISelector<T>::Provider;

  std::string ClassName() const override { return "InOrderSelector"; }
  Task<Provider> SelectProvider(std::vector<Provider> providers, std::string placement, bool,
                                CancellationToken token) override {
    ++Selections;
    for (const auto& provider : providers) {
      if (provider->IsReady()) {
        co_return provider;
      }
    }
    for (const auto& provider : providers) {
      if (auto ready = co_await Ombrel::AdvertisementsExtensions::PrepareAsync<T>(provider, placement, token)) {
        co_return ready;
      }
    }
    co_return nullptr;
  }
  void OnFinished(std::shared_ptr<T> result) override { Finished.push_back(result); }

  int Selections = 0;
  std::vector<std::shared_ptr<T>> Finished;
};

struct RecordingAdsOptions {
  // Which units get a recording provider.
  bool Rewarded = true;
  bool Interstitial = true;
  bool Banner = true;
  AdFill RewardedFill = AdFill::Fills;
};

// The service started over the loop, and the facade bound to it; the facade is forgotten again at the end.
class RecordingAds {
 public:
  explicit RecordingAds(FrameLoop& loop, RecordingAdsOptions options = {},
                        std::shared_ptr<Ombrel::AdvertisementsConfigNode> configuration = nullptr);
  ~RecordingAds();

  Ombrel::AdvertisementsService& Service() { return *service; }
  RecordingRewardedProvider& Rewarded() { return *rewarded; }
  RecordingInterstitialProvider& Interstitial() { return *interstitial; }
  RecordingBannerProvider& Banner() { return *banner; }
  Ombrel::RewardedController& RewardedController();

 private:
  std::shared_ptr<RecordingRewardedProvider> rewarded =
      std::make_shared<RecordingRewardedProvider>("RecordingRewarded");
  std::shared_ptr<RecordingInterstitialProvider> interstitial =
      std::make_shared<RecordingInterstitialProvider>("RecordingInterstitial");
  std::shared_ptr<RecordingBannerProvider> banner = std::make_shared<RecordingBannerProvider>("RecordingBanner");
  std::shared_ptr<Ombrel::AdvertisementsService> service;
};

}  // namespace Tavrin::Testing

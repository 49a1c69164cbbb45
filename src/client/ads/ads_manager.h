// The game's one way to advertising: whether a rewarded video may be offered at a placement, showing it and running
// the caller's reward when it was watched to the end, when a capped placement opens again, and interstitials at fixed
// moments for players who do not pay, past a cooldown and a level. Each rewarded placement is capped to a number of
// videos per window, both from remote configuration ("showRate/minutes"), and counted per placement and suffix in the
// preferences, so that the caps outlive a restart. Ads come through the publisher library's static facade, whose shared
// events the manager takes for the one request that waits on them: each request hears its own outcome, once.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/lifetime.h"
#include "base/async/task.h"
#include "base/clock.h"
#include "framework/services/log_manager.h"
#include "model/common/game_analytics.h"
#include "platform/preferences.h"

namespace Tavrin::Lumex {

struct PlacementConfig {
  // Videos allowed per window; a window of 0 minutes has always run out, so (1, 0) caps nothing.
  std::int32_t showRate = 1;
  std::int32_t minutes = 0;

  friend bool operator==(const PlacementConfig&, const PlacementConfig&) = default;
};

// The window and counter of one placement and suffix ("RV_Replenish_Mine" counts each mine apart with "_<id>").
struct PlacementStatus {
  std::string placement;
  std::string placementStatusSuffix;
  DateTime LastReset;
  std::int32_t AdsWatched = 0;
};

enum class AdToast { Default, Error };

// Where an A/B experiment's value came from. Only a value that the running experiment sent takes the place of the
// remote configuration's; an empty or default one does not.
enum class ExperimentValueSource { Empty = 0, Remote = 1, Defaults = 2 };

struct ExperimentValue {
  std::string Value;
  ExperimentValueSource Source = ExperimentValueSource::Empty;
};

inline constexpr std::string_view NoAdAvailableText = "UI/Toasts/Ads/NoAdAvailable";
inline constexpr std::string_view VideoFailedText = "UI/Toasts/Ads/VideoFailed";
inline constexpr std::string_view VideoCancelledText = "UI/Toasts/Ads/Cancelled";
inline constexpr std::string_view InterstitialPlacement = "interstitial";

struct AdsManagerParts {
  Preferences& Store;
  const IClock& Clock;
  IGameAnalytics& Analytics;
  // The remote configuration's value of a key, none when it has none.
  std::function<std::optional<std::string>(std::string_view key)> RemoteValue;
  // The analytics service's A/B experiment value of a key, none when it has none; unset without experiments.
  std::function<std::optional<Lumex::ExperimentValue>(std::string_view key)> ExperimentValue;
  // Shows the toast of a text key.
  std::function<void(std::string_view textKey, AdToast type)> Toast;
  std::function<std::int32_t()> PlayerLevel;
  std::function<bool()> IsPayer;
};

class AdsManager final : public Lifetime {
 public:
  // The interstitial cooldown starts now, so that none shows straight after the start.
  explicit AdsManager(AdsManagerParts parts);

  // Shows a rewarded video, or the "no ad" toast when none may be offered or one is on screen already; `onRewarded`
  // runs once the video was watched to the end, and nothing runs otherwise.
  void ShowAd(std::string placement, std::function<void()> onRewarded, std::string placementStatusSuffix = {});
  // Whether a video may be offered now. A window that has run out starts again at this test. The facade is asked at
  // every test, since an ad that was not ready a moment ago may be now.
  bool IsRewardedReady(std::string_view placement, std::string_view placementStatusSuffix = {});
  // When the placement's window ends.
  DateTime GetNextResetTime(std::string_view placement, std::string_view placementStatusSuffix = {});
  // Spaces become "_", and parentheses go: the shop's placement of an item is "RV_" and this form of its name key.
  static std::string GetValidParameterName(std::string_view parameterName);

  // Shows an interstitial where the gates allow one. `callback`, when given, is called exactly once: true when an
  // interstitial was shown and closed, false at once when a gate refused or another is on screen, or when it failed.
  void ShowInterstitial(std::string placement, std::string placementSource, std::function<void(bool)> callback = {});
  void ResetInterstitialsTimersToNow();
  // Whether any source's interstitial is switched on; offers show their "no ads" badge on that.
  bool IsAnyInterstitialEnabled() const;
  bool CanShowInterstitial(std::string_view placement, std::string_view source) const;

  const PlacementConfig& GetPlacementConfig(std::string_view placement);
  const PlacementStatus& GetPlacementStatus(std::string_view placement, std::string_view suffix) {
    return Status(placement, suffix);
  }

 private:
  PlacementStatus& Status(std::string_view placement, std::string_view suffix);
  void IncrementAdsWatched(PlacementStatus& status);
  void ResetCooldown(PlacementStatus& status, DateTime now);
  bool InterstitialEnabled(const std::string& key) const;
  // The experiment's value of a key where the experiment sent one, else the remote configuration's.
  std::optional<std::int32_t> InterstitialInteger(std::string_view key) const;
  std::optional<std::string> ExperimentText(std::string_view key) const;

  // The facade's events.
  void OnMarvikOnVideoSuccessEvent();
  void OnMarvikOnVideoFailEvent();
  void OnMarvikOnVideoCancelEvent();
  void OnMarvikOnVideoDisplayEvent();
  void OnMarvikOnVideoClickEvent();
  void OnMarvikInterstitialDisplayEvent();
  void OnMarvikInterstitialCloseEvent();
  void OnMarvikInterstitialFailEvent();
  void VideoNotWatched(std::string_view handler, std::string_view toast);
  std::string StatusText(std::string_view placement, std::string_view suffix);

  // The request that waits for the video or interstitial on screen; none while none does.
  struct RewardedRequest {
    std::string Placement;
    std::string Suffix;
    std::function<void()> OnRewarded;
  };
  struct InterstitialRequest {
    std::string Placement;
    std::string Source;
    std::function<void(bool)> Callback;
  };

  AdsManagerParts parts;
  std::optional<RewardedRequest> pendingRewarded;
  std::optional<InterstitialRequest> pendingInterstitial;
  std::string currentPlacement;
  std::string currentInterstitialPlacement;
  DateTime lastInterstitialWatched;
  std::map<std::string, PlacementStatus, std::less<>> placementStatusCache;
  std::map<std::string, PlacementConfig, std::less<>> placementConfigCache;
  Logger logger = LogManager::GetLogger("AdsManager");
};

}  // namespace Tavrin::Lumex

/*
 * Gates, starts and settles two kinds of ads, rewarded videos and interstitials, each with one
 * slot for a waiting request. A show method checks its gates, fills the slot and calls the Marvik
 * facade; the outcome event later empties the slot and runs the caller's callback. Caps come from
 * GetPlacementConfig and counters from Status, both cached in maps, and counter changes are
 * written through to the preferences. Interstitials have a shared cooldown and are switched on and
 * tuned by experiment or remote values.
 */
#include "client/ads/ads_manager.h"

#include <array>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "client/ads/ads_analytics.h"
#include "sdk/ads/marvik.h"

namespace Tavrin::Lumex {

namespace {

// The sources that ask for an interstitial, each switched on by the remote key "interstitial_<source>".
constexpr std::array<std::string_view, 8> InterstitialSources = {
    "shop", "depot", "factory", "refinery", "quest_claim", "level_up", "quest_Log", "achievements"};
// Both defaults apply only when neither the experiment nor the remote configuration gives a
// readable integer.
constexpr std::int32_t DefaultInterstitialCooldownSeconds = 180;
constexpr std::int32_t DefaultInterstitialLevelAbove = 2;

// Takes the text only if the whole of it is one integer that fits 32 bits: "12" gives 12, while
// "", "12a", " 12" and "+12" give none.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
  std::int32_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

// Case does not matter, so "True" and "TRUE" both count; anything else, "1" included, gives none
// rather than false.
std::optional<bool> ParseBoolean(std::string_view text) {
  std::string lower(text);
  for (char& letter : lower) {
    // std::tolower is undefined for negative values, which a plain char may hold, hence the step
    // through unsigned char.
    letter = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  }
  if (lower == "true") {
    return true;
  }
  if (lower == "false") {
    return false;
  }
  return std::nullopt;
}

}  // namespace

// Inside the body `parts` names the parameter, which has been moved from. The clock is therefore
// read through ResetInterstitialsTimersToNow, which sees the member.
AdsManager::AdsManager(AdsManagerParts parts) : parts(std::move(parts)) {
  using Kestro::Marvik;
  Marvik::VideoCancelEvent.Subscribe(*this, &AdsManager::OnMarvikOnVideoCancelEvent);
  Marvik::VideoFailEvent.Subscribe(*this, &AdsManager::OnMarvikOnVideoFailEvent);
  Marvik::VideoClickEvent.Subscribe(*this, &AdsManager::OnMarvikOnVideoClickEvent);
  Marvik::VideoDisplayEvent.Subscribe(*this, &AdsManager::OnMarvikOnVideoDisplayEvent);
  Marvik::VideoSuccessEvent.Subscribe(*this, &AdsManager::OnMarvikOnVideoSuccessEvent);
  Marvik::InterstitialCloseEvent.Subscribe(*this, &AdsManager::OnMarvikInterstitialCloseEvent);
  Marvik::InterstitialFailEvent.Subscribe(*this, &AdsManager::OnMarvikInterstitialFailEvent);
  Marvik::InterstitialDisplayEvent.Subscribe(*this, &AdsManager::OnMarvikInterstitialDisplayEvent);
  ResetInterstitialsTimersToNow();
}

// "Iron Ore (Big)" becomes "Iron_Ore_Big".
std::string AdsManager::GetValidParameterName(std::string_view parameterName) {
  std::string valid;
  for (const char letter : parameterName) {
    if (letter == ' ') {
      valid += '_';
    } else if (letter != '(' && letter != ')') {
      valid += letter;
    }
  }
  return valid;
}

// "3/60" allows 3 videos in 60 minutes. A missing or empty value quietly gives the default (1, 0),
// and "3", "3/60/1" or "a/60" give it with an error logged. The result is cached either way, so a
// placement is parsed once and a remote value that changes later is not picked up by this manager.
const PlacementConfig& AdsManager::GetPlacementConfig(std::string_view placement) {
  if (const auto cached = placementConfigCache.find(placement); cached != placementConfigCache.end()) {
    return cached->second;
  }
  PlacementConfig config;
  if (const auto value = parts.RemoteValue(placement); value && !value->empty()) {
    const auto slash = value->find('/');
    if (slash == std::string::npos || value->find('/', slash + 1) != std::string::npos) {
      logger.Error("[ADS_MANAGER] Config has wrong format! correct format is showRate/minutes");
    } else {
      const auto showRate = ParseInteger(std::string_view(*value).substr(0, slash));
      const auto minutes = ParseInteger(std::string_view(*value).substr(slash + 1));
      if (showRate && minutes) {
        config = {.showRate = *showRate, .minutes = *minutes};
      } else {
        logger.Error("[ADS_MANAGER] params are not integers");
      }
    }
  }
  return placementConfigCache.emplace(std::string(placement), config).first->second;
}

// Loads a counter from the preferences on first use and keeps it in the map, whose references stay
// valid as other entries are added. Placement and suffix joined form both the cache key and the
// stem of the stored keys: "RV_Replenish_Mine" with "_7" is read from
// "RV_Replenish_Mine_7_LastReset" and "RV_Replenish_Mine_7_AdsWatched".
PlacementStatus& AdsManager::Status(std::string_view placement, std::string_view suffix) {
  std::string key = std::string(placement) + std::string(suffix);
  if (const auto cached = placementStatusCache.find(key); cached != placementStatusCache.end()) {
    return cached->second;
  }
  PlacementStatus status{.placement = std::string(placement), .placementStatusSuffix = std::string(suffix)};
  std::int64_t milliseconds = 0;
  const std::string stored = parts.Store.GetString(key + "_LastReset", "0");
  // Text that is no number leaves the zero in place. The last reset then lies at the Unix epoch,
  // as for a placement never seen before, and the first readiness test opens a new window.
  std::from_chars(stored.data(), stored.data() + stored.size(), milliseconds);
  status.LastReset = DateTime::FromUnixMilliseconds(milliseconds);
  status.AdsWatched = parts.Store.GetInt(key + "_AdsWatched", 0);
  return placementStatusCache.emplace(std::move(key), std::move(status)).first->second;
}

// Saved at once, so that a video just watched still counts if the program ends right after.
void AdsManager::IncrementAdsWatched(PlacementStatus& status) {
  ++status.AdsWatched;
  parts.Store.SetInt(status.placement + status.placementStatusSuffix + "_AdsWatched", status.AdsWatched);
  parts.Store.Save();
}

// Memory and preferences change together, because Status reads the store only once per key and
// would not notice a difference later.
void AdsManager::ResetCooldown(PlacementStatus& status, DateTime now) {
  const std::string key = status.placement + status.placementStatusSuffix;
  status.AdsWatched = 0;
  status.LastReset = now;
  parts.Store.SetString(key + "_LastReset", std::to_string(now.ToUnixMilliseconds()));
  parts.Store.SetInt(key + "_AdsWatched", 0);
  parts.Store.Save();
}

// Not a plain query: it may start a new window and write the preferences. With "3/60", a window
// begun at 10:00 and 3 videos watched, it refuses until 11:00, when the count returns to 0. The
// window must be renewed before the count is compared, or a used-up placement would stay closed.
bool AdsManager::IsRewardedReady(std::string_view placement, std::string_view placementStatusSuffix) {
  const PlacementConfig config = GetPlacementConfig(placement);
  PlacementStatus& status = Status(placement, placementStatusSuffix);
  const DateTime now = parts.Clock.UtcNow();
  if ((now - status.LastReset).TotalMinutes() >= config.minutes) {
    // A window of no length caps nothing and is not worth a write of the preferences on every test.
    if (config.minutes > 0 || status.AdsWatched != 0) {
      ResetCooldown(status, now);
    } else {
      status.LastReset = now;
    }
  }
  // A show rate of 0 refuses at every test, even in a fresh window.
  if (status.AdsWatched >= config.showRate) {
    return false;
  }
  // Asked every time: an ad that was not ready a moment ago may be now. The facade starts a prepare only when none
  // runs and no retry waits, so a button that asks every frame loads nothing sooner.
  return Kestro::Marvik::IsRewardedReady(std::string(placement));
}

// Starts no window itself, so the time may already have passed if no readiness test has run since
// the window ended. A placement set to "0/0" has no window to wait for and gives the present time.
DateTime AdsManager::GetNextResetTime(std::string_view placement, std::string_view placementStatusSuffix) {
  const PlacementConfig config = GetPlacementConfig(placement);
  if (config.showRate == 0 && config.minutes == 0) {
    return parts.Clock.UtcNow();
  }
  return Status(placement, placementStatusSuffix).LastReset + TimeSpan::FromMinutes(config.minutes);
}

void AdsManager::ShowAd(std::string placement, std::function<void()> onRewarded, std::string placementStatusSuffix) {
  // One video at a time: the facade shows no second one, and its outcome belongs to the first request.
  if (pendingRewarded || !IsRewardedReady(placement, placementStatusSuffix)) {
    parts.Toast(NoAdAvailableText, AdToast::Default);
    return;
  }
  // Kept apart from the request for the display and click logs, which may come when no request
  // waits.
  currentPlacement = placement;
  // With ads switched off the facade shows nothing and nothing answers, so no request waits.
  if (!Kestro::Marvik::AdsDisabled()) {
    // Stored before the facade is called, so that an outcome raised during that call finds its
    // request. The placement is copied, since the call below takes the original.
    pendingRewarded = RewardedRequest{placement, std::move(placementStatusSuffix), std::move(onRewarded)};
  }
  Kestro::Marvik::ShowRewarded(std::move(placement));
}

void AdsManager::OnMarvikOnVideoSuccessEvent() {
  // Emptied before anything else runs, so a repeated event pays nothing twice and the reward
  // callback may itself ask for the next video.
  auto request = std::exchange(pendingRewarded, std::nullopt);
  if (!request) {
    logger.Debug("OnMarvikOnVideoSuccessEvent without a request waiting");
    return;
  }
  // Counted ahead of the callback, so a reward that throws still uses up one video of the window.
  IncrementAdsWatched(Status(request->Placement, request->Suffix));
  try {
    AdSuccessAnalyticsEvent event;
    event.Placement = request->Placement;
    event.PlayerLevel = parts.PlayerLevel();
    parts.Analytics.Send(std::move(event));
    if (request->OnRewarded) {
      request->OnRewarded();
    }
  } catch (const std::exception&) {
    logger.Error("OnMarvikOnVideoSuccessEvent", std::current_exception());
  }
}

// The shared end of a failed and a cancelled video. Neither is counted, so the placement's cap is
// untouched, and the caller's reward is dropped with the request.
void AdsManager::VideoNotWatched(std::string_view handler, std::string_view toast) {
  if (!std::exchange(pendingRewarded, std::nullopt)) {
    logger.Debug(std::string(handler) + " without a request waiting");
    return;
  }
  try {
    parts.Toast(toast, AdToast::Error);
  } catch (const std::exception&) {
    logger.Error(std::string(handler), std::current_exception());
  }
}

void AdsManager::OnMarvikOnVideoFailEvent() {
  VideoNotWatched("OnMarvikOnVideoFailEvent", VideoFailedText);
}

void AdsManager::OnMarvikOnVideoCancelEvent() {
  VideoNotWatched("OnMarvikOnVideoCancelEvent", VideoCancelledText);
}

// Display and click are only logged; the request goes on waiting for success, failure or
// cancellation.
void AdsManager::OnMarvikOnVideoDisplayEvent() {
  logger.Debug("Video Displayed: " + currentPlacement);
}

void AdsManager::OnMarvikOnVideoClickEvent() {
  logger.Debug("Video Clicked: " + currentPlacement);
}

// Gives none when no experiment service is set, and for values that are empty or mere defaults, so
// that callers fall back to the remote configuration.
std::optional<std::string> AdsManager::ExperimentText(std::string_view key) const {
  if (!parts.ExperimentValue) {
    return std::nullopt;
  }
  auto value = parts.ExperimentValue(key);
  if (!value || value->Source != ExperimentValueSource::Remote) {
    return std::nullopt;
  }
  logger.Debug(fmt::format("Intestitials DTDRemoteConfig has key: {0} with value: {1}", key, value->Value));
  return std::move(value->Value);
}

// A value sent by the experiment decides alone: text that is not a boolean switches the source off
// without a look at the remote configuration. A missing, empty or unreadable remote value also
// means off.
bool AdsManager::InterstitialEnabled(const std::string& key) const {
  if (const auto experiment = ExperimentText(key)) {
    return ParseBoolean(*experiment).value_or(false);
  }
  const auto value = parts.RemoteValue(key);
  if (!value || value->empty()) {
    return false;
  }
  const auto enabled = ParseBoolean(*value);
  if (!enabled) {
    return false;
  }
  logger.Debug("Intestitials remoteConfigService has key: " + key + " with value: " + (*enabled ? "True" : "False"));
  return *enabled;
}

// Unlike the switch above, experiment text that is no integer falls through to the remote
// configuration. If that is unreadable too, the caller's default applies.
std::optional<std::int32_t> AdsManager::InterstitialInteger(std::string_view key) const {
  if (const auto experiment = ExperimentText(key)) {
    if (const auto parsed = ParseInteger(*experiment)) {
      return parsed;
    }
  }
  const auto value = parts.RemoteValue(key);
  if (!value) {
    return std::nullopt;
  }
  const auto parsed = ParseInteger(*value);
  if (parsed) {
    logger.Debug("Intestitials remoteConfigService has key: " + std::string(key) + " with value: " + *value);
  }
  return parsed;
}

bool AdsManager::CanShowInterstitial(std::string_view placement, std::string_view source) const {
  if (parts.IsPayer()) {
    return false;
  }
  // The placement "interstitial" and the source "shop" make the key "interstitial_shop".
  if (!InterstitialEnabled(std::string(placement) + "_" + std::string(source))) {
    return false;
  }
  const std::int32_t cooldown = InterstitialInteger("interstitial_cd").value_or(DefaultInterstitialCooldownSeconds);
  // The cooldown is shared by all sources and counts from the last close or from the manager's
  // start. With 180 seconds, 179 refuses and 180 passes.
  if ((parts.Clock.UtcNow() - lastInterstitialWatched).TotalSeconds() < cooldown) {
    return false;
  }
  const std::int32_t level = parts.PlayerLevel();
  const auto minimum = InterstitialInteger("interstitial_level");
  // A configured minimum is inclusive, the default is not: a minimum of 5 admits level 5, while
  // without one level 2 is refused and level 3 is the first admitted.
  return minimum ? level >= *minimum : level > DefaultInterstitialLevelAbove;
}

// Looks at the switches alone. Payer status, cooldown and level play no part, so true does not
// mean that an interstitial could be shown now.
bool AdsManager::IsAnyInterstitialEnabled() const {
  for (const std::string_view source : InterstitialSources) {
    if (InterstitialEnabled(std::string(InterstitialPlacement) + "_" + std::string(source))) {
      return true;
    }
  }
  return false;
}

void AdsManager::ResetInterstitialsTimersToNow() {
  lastInterstitialWatched = parts.Clock.UtcNow();
  logger.Debug("ResetInterstitialsTimersToNow " + lastInterstitialWatched.ToString());
}

void AdsManager::ShowInterstitial(std::string placement, std::string placementSource,
                                  std::function<void(bool)> callback) {
  // One interstitial at a time: a second request would overwrite the slot, and the first caller
  // would never hear its outcome. The refused caller gets false before this method returns.
  if (pendingInterstitial || !CanShowInterstitial(placement, placementSource)) {
    logger.Debug("Cannot show interstitial " + placement);
    if (callback) {
      callback(false);
    }
    return;
  }
  currentInterstitialPlacement = placement;
  // As with videos, the slot is filled before the facade call, in case the outcome arrives during
  // it.
  pendingInterstitial = InterstitialRequest{placement, std::move(placementSource), std::move(callback)};
  logger.Debug("Marvik.ShowInterstitial " + placement);
  Kestro::Marvik::ShowInterstitial(std::move(placement));
}

// Not const, because Status may have to load the counter into the cache first.
std::string AdsManager::StatusText(std::string_view placement, std::string_view suffix) {
  const PlacementStatus& status = Status(placement, suffix);
  return fmt::format("{}{} watched {} since {}", status.placement, status.placementStatusSuffix, status.AdsWatched,
                     status.LastReset.ToString());
}

// Reads the request without taking it, since the close or fail event still needs it. An exception
// while reporting is logged and leaves the request waiting.
void AdsManager::OnMarvikInterstitialDisplayEvent() {
  logger.Debug("OnMarvikInterstitialDisplayEvent " + currentInterstitialPlacement);
  if (!pendingInterstitial) {
    return;
  }
  try {
    InterstitialDisplayAnalyticsEvent display;
    display.Placement = pendingInterstitial->Placement;
    display.PlacementSource = pendingInterstitial->Source;
    parts.Analytics.Send(std::move(display));
  } catch (const std::exception&) {
    logger.Error("OnMarvikInterstitialDisplayEvent", std::current_exception());
  }
}

void AdsManager::OnMarvikInterstitialCloseEvent() {
  auto request = std::exchange(pendingInterstitial, std::nullopt);
  if (!request) {
    logger.Debug("OnMarvikInterstitialCloseEvent without a request waiting");
    return;
  }
  try {
    logger.Debug(fmt::format("OnMarvikInterstitialCloseEvent {0} | {1}", request->Placement,
                             StatusText(request->Placement, request->Source)));
    // Closed interstitials are counted per source under their placement; nothing caps them.
    IncrementAdsWatched(Status(request->Placement, request->Source));
    // The cooldown runs from the close, not from the display, so time spent looking at the ad does
    // not shorten it.
    ResetInterstitialsTimersToNow();
    InterstitialCloseAnalyticsEvent close;
    close.Placement = request->Placement;
    close.PlacementSource = request->Source;
    parts.Analytics.Send(std::move(close));
  } catch (const std::exception&) {
    logger.Error("OnMarvikInterstitialCloseEvent", std::current_exception());
  }
  // Outside the try block, so the caller hears of the close even when counting or analytics threw.
  // The slot is already empty by now, and the callback may ask for another interstitial.
  if (request->Callback) {
    request->Callback(true);
  }
}

// A failure is not counted and leaves the cooldown as it was, so another attempt may follow at
// once.
void AdsManager::OnMarvikInterstitialFailEvent() {
  auto request = std::exchange(pendingInterstitial, std::nullopt);
  if (!request) {
    logger.Debug("OnMarvikInterstitialFailEvent without a request waiting");
    return;
  }
  logger.Debug(fmt::format("OnMarvikInterstitialFailEvent {0} | {1}", request->Placement,
                           StatusText(request->Placement, request->Source)));
  if (request->Callback) {
    request->Callback(false);
  }
}

}  // namespace Tavrin::Lumex

/*
 * Turns ad calls into events on the callback group of the ad's kind. The desktop's half answers
 * each load and show with a failure straight away. The recording half splits a call from its
 * result: Load and Show only note what was asked, and the Play methods raise the events when a
 * test wants them. A fill is held in `ready` until Show moves its details to `shown`, from where
 * InfoOf gives them to the events that follow, so a test plays a fill, lets the game show it, then
 * plays the show.
 */
#include "platform/services/max_sdk.h"

#include <boost/describe/enum_to_string.hpp>
#include <fmt/format.h>

namespace Tavrin {

// A value outside the described codes also reads "Unspecified", so the name alone does not tell
// the two apart.
std::string_view MaxErrorCodeName(MaxErrorCode code) {
  return boost::describe::enum_to_string(code, "Unspecified");
}

std::string MaxErrorInfo::ToString() const {
  // Doubled braces print as single ones, and the code is its number: a NoFill reads
  // "MaxError{code=204, message=...}".
  return fmt::format("MaxError{{code={}, message={}}}", static_cast<std::int32_t>(Code), Message);
}

// The fallback for a value outside the enumerators is the same kind that CallbacksOf falls back
// on.
std::string_view MaxAdKindName(MaxAdKind kind) {
  return boost::describe::enum_to_string(kind, "Interstitial");
}

// Returns a reference into `Callbacks`, so raising on it reaches the handlers subscribed there; a
// copy would not be the same events.
MaxAdCallbacks& IMaxSdk::CallbacksOf(MaxAdKind kind) {
  switch (kind) {
    case MaxAdKind::Interstitial:
      return Callbacks.Interstitial;
    case MaxAdKind::Rewarded:
      return Callbacks.Rewarded;
    case MaxAdKind::AppOpen:
      return Callbacks.AppOpen;
    case MaxAdKind::Banner:
      return Callbacks.Banner;
  }
  // Reached only by a value outside the four enumerators; without it the function would end with
  // no return.
  return Callbacks.Interstitial;
}

// Also used by the recording SDK's PlayNoFill, so both report the same error.
MaxErrorInfo DesktopMaxSdk::NoFillError() {
  return {.Code = MaxErrorCode::NoFill,
          .Message = "There are no ads on this computer",
          .AdLoadFailureInfo = "",
          .MediatedNetworkErrorMessage = ""};
}

void DesktopMaxSdk::InitializeSdk() {
  // Set before the event, so that a handler that asks IsInitialized gets true.
  initialized = true;
  Callbacks.OnSdkInitializedEvent.Raise(MaxSdkConfiguration{.IsSuccessfullyInitialized = true, .CountryCode = ""});
}

void DesktopMaxSdk::Load(MaxAdKind kind, const std::string& adUnitId) {
  CallbacksOf(kind).OnAdLoadFailedEvent.Raise(adUnitId, NoFillError());
}

void DesktopMaxSdk::Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement,
                         const std::string& /*customData*/) {
  // The code is FullscreenAdNotReady, in keeping with IsReady, which is false here for each kind
  // and unit. The info carries the caller's placement back; the custom data is dropped.
  CallbacksOf(kind).OnAdDisplayFailedEvent.Raise(
      adUnitId,
      MaxErrorInfo{.Code = MaxErrorCode::FullscreenAdNotReady,
                   .Message = "There are no ads on this computer",
                   .AdLoadFailureInfo = "",
                   .MediatedNetworkErrorMessage = ""},
      MaxAdInfo{.AdUnitIdentifier = adUnitId, .AdFormat = std::string(MaxAdKindName(kind)), .Placement = placement});
}

void DesktopMaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition /*position*/) {
  Callbacks.Banner.OnAdLoadFailedEvent.Raise(adUnitId, NoFillError());
}

void RecordingMaxSdk::Load(MaxAdKind kind, const std::string& adUnitId) {
  // Raises nothing: the load stays open until a test calls PlayFill or PlayNoFill.
  Calls.push_back(fmt::format("Load{}({})", MaxAdKindName(kind), adUnitId));
}

bool RecordingMaxSdk::IsReady(MaxAdKind kind, const std::string& adUnitId) const {
  // Kind and unit together are the key: a unit filled as Rewarded is not ready as Interstitial.
  return ready.contains({kind, adUnitId});
}

void RecordingMaxSdk::Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement,
                           const std::string& customData) {
  Calls.push_back(fmt::format("Show{}({}, {}, {})", MaxAdKindName(kind), adUnitId, placement, customData));
  const auto found = ready.find({kind, adUnitId});
  // A show without a fill is still recorded, with the unit's last shown details or the test
  // defaults. After a fill with revenue 0.05 and a show at "shop", `shown` holds 0.05 and "shop".
  MaxAdInfo info = found != ready.end() ? found->second : InfoOf(adUnitId);
  info.Placement = placement;
  shown[adUnitId] = info;
  // One fill serves one show: IsReady is false again until the next PlayFill. The details were
  // copied above, so erasing the entry loses nothing.
  if (found != ready.end()) {
    ready.erase(found);
  }
}

void RecordingMaxSdk::CreateBanner(const std::string& adUnitId, MaxBannerPosition position) {
  Calls.push_back(fmt::format("CreateBanner({}, {})", adUnitId,
                              position == MaxBannerPosition::BottomCenter ? "BottomCenter" : "TopCenter"));
}

void RecordingMaxSdk::ReportInitialized() {
  initialized = true;
  Callbacks.OnSdkInitializedEvent.Raise(MaxSdkConfiguration{.IsSuccessfullyInitialized = true, .CountryCode = "FR"});
}

// Keyed by unit alone, so the latest show counts whatever its kind. A unit not yet shown gets
// revenue 0 and no format.
MaxAdInfo RecordingMaxSdk::InfoOf(const std::string& adUnitId) const {
  if (const auto found = shown.find(adUnitId); found != shown.end()) {
    return found->second;
  }
  return {.AdUnitIdentifier = adUnitId, .NetworkName = "TestNetwork", .CreativeIdentifier = "creative-1"};
}

void RecordingMaxSdk::PlayFill(MaxAdKind kind, const std::string& adUnitId, double revenue, std::string network) {
  MaxAdInfo info{.AdUnitIdentifier = adUnitId,
                 .AdFormat = std::string(MaxAdKindName(kind)),
                 .NetworkName = std::move(network),
                 .Placement = "",
                 .CreativeIdentifier = "creative-1",
                 .Revenue = revenue};
  // Banners have their own show call and do not pass through Show, which is what uses up a ready
  // entry.
  if (kind != MaxAdKind::Banner) {
    ready[{kind, adUnitId}] = info;
  }
  // Raised after the ad is stored, so a handler may check IsReady or call Show at once. It gets
  // the local copy, which stays valid when Show erases the stored one.
  CallbacksOf(kind).OnAdLoadedEvent.Raise(adUnitId, info);
}

void RecordingMaxSdk::PlayNoFill(MaxAdKind kind, const std::string& adUnitId) {
  CallbacksOf(kind).OnAdLoadFailedEvent.Raise(adUnitId, DesktopMaxSdk::NoFillError());
}

void RecordingMaxSdk::PlayWholeShow(MaxAdKind kind, const std::string& adUnitId, bool rewarded) {
  // Taken once, so all the events of this show carry the same details even if a handler shows the
  // unit again.
  const MaxAdInfo info = InfoOf(adUnitId);
  MaxAdCallbacks& callbacks = CallbacksOf(kind);
  callbacks.OnAdDisplayedEvent.Raise(adUnitId, info);
  callbacks.OnAdRevenuePaidEvent.Raise(adUnitId, info);
  // The reward comes before the hiding, so a handler of the closing can already know whether it
  // was earned. For other kinds `rewarded` has no effect.
  if (rewarded && kind == MaxAdKind::Rewarded) {
    callbacks.OnAdReceivedRewardEvent.Raise(adUnitId, MaxReward{.Label = "coins", .Amount = 1}, info);
  }
  callbacks.OnAdHiddenEvent.Raise(adUnitId, info);
}

// Leaves `ready` alone: a Show before it has already used up the fill.
void RecordingMaxSdk::PlayDisplayFailed(MaxAdKind kind, const std::string& adUnitId) {
  CallbacksOf(kind).OnAdDisplayFailedEvent.Raise(adUnitId,
                                                 MaxErrorInfo{.Code = MaxErrorCode::AdDisplayFailed,
                                                              .Message = "The ad could not be displayed",
                                                              .AdLoadFailureInfo = "",
                                                              .MediatedNetworkErrorMessage = ""},
                                                 InfoOf(adUnitId));
}

void RecordingMaxSdk::PlayClick(MaxAdKind kind, const std::string& adUnitId) {
  CallbacksOf(kind).OnAdClickedEvent.Raise(adUnitId, InfoOf(adUnitId));
}

void RecordingMaxSdk::PlayRevenue(MaxAdKind kind, const std::string& adUnitId, double revenue) {
  MaxAdInfo info = InfoOf(adUnitId);
  // Changes only this copy. If the shown ad has 0.01 and 0.05 is played here, a later
  // PlayWholeShow still pays 0.01.
  info.Revenue = revenue;
  CallbacksOf(kind).OnAdRevenuePaidEvent.Raise(adUnitId, info);
}

}  // namespace Tavrin

/*
 * Sends a clicked ad's tracking links one by one and then opens one destination for it. The
 * ExecuteClick methods raise a shared event and pass links to HandleRedirectClickEvent, where
 * Follow requests each hop until a store link, a final answer or a failure ends the chain. A link
 * whose request failed is cached, and the next answer the same target receives starts a frame-host
 * routine that sends the cached links again. The AndroidStore functions at the end turn an app and
 * a vendor into a store link and hand it to the platform's store library.
 */
#include "sdk/cross_promo/click_targets.h"

#include <exception>
#include <map>
#include <stdexcept>

#include <fmt/format.h>

#include "base/scope_guard.h"
#include "platform/links.h"
#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"
#include "sdk/cross_promo/platform.h"

namespace Ombrel::CrossPromo {

namespace {

constexpr std::string_view GooglePlayHost = "play.google.com";

// Follow passes false because it must see each Location header itself; ReplayCache passes true
// because it only needs the link delivered.
Tavrin::Task<Tavrin::HttpResponse> Get(std::string url, bool followRedirects) {
  return SendThroughPlatform(Tavrin::HttpRequest{.Method = "GET",
                                                 .Url = std::move(url),
                                                 .Headers = {},
                                                 .ContentType = {},
                                                 .Body = {},
                                                 .Timeout = std::nullopt,
                                                 .FollowRedirects = followRedirects});
}

// A link that a server named is opened only as an http or https page; anything else fails the target.
void RequireOpenable(const std::string& link) {
  // The exception ends Run or RunSplit inside ExecuteClick's handler, which logs it and answers
  // false, so the click passes to the next target.
  if (!Tavrin::IsOpenableLink(link)) {
    throw std::invalid_argument("Refused to open a link that is not an http or https page: " + link);
  }
}

std::string OwnPackageId() {
  const auto metadata = Core::GetService<IApplicationMetadataService>();
  return metadata ? metadata->StoreApplicationIdentifier() : std::string();
}

// Sends each link once, one after another, whatever comes of it.
Tavrin::Task<> ReplayCache(Routine routine, std::shared_ptr<CachedRequests> cache, std::shared_ptr<bool> running) {
  // Clears the flag however the coroutine ends, even if its frame is destroyed halfway. A flag
  // left set would make FireCachedRequests turn down each later replay.
  const Tavrin::ScopeGuard clear([running] { *running = false; });
  while (cache->Count() > 0) {
    // The link leaves the cache before it is sent and the result is not read, so a link that fails
    // again is not put back and the loop can end while offline.
    const std::string link = cache->ConsumeRequest();
    auto sent = Get(link, true);
    while (!sent.IsDone()) {
      co_await routine.NextFrame();
    }
  }
}

}  // namespace

std::string HttpStatusName(int status) {
  static const std::map<int, std::string_view> names = {
      {200, "OK"},
      {201, "Created"},
      {202, "Accepted"},
      {204, "NoContent"},
      {301, "MovedPermanently"},
      {302, "Found"},
      {303, "SeeOther"},
      {304, "NotModified"},
      {307, "TemporaryRedirect"},
      {308, "PermanentRedirect"},
      {400, "BadRequest"},
      {401, "Unauthorized"},
      {403, "Forbidden"},
      {404, "NotFound"},
      {405, "MethodNotAllowed"},
      {408, "RequestTimeout"},
      {410, "Gone"},
      {429, "TooManyRequests"},
      {500, "InternalServerError"},
      {501, "NotImplemented"},
      {502, "BadGateway"},
      {503, "ServiceUnavailable"},
      {504, "GatewayTimeout"},
  };
  // For example, 404 gives "NotFound", while 418 is not in the table and gives "418".
  const auto found = names.find(status);
  return found == names.end() ? std::to_string(status) : std::string(found->second);
}

Tavrin::Event<std::shared_ptr<DisplayedAdInfo>>& ClickTarget::Click() {
  static Tavrin::Event<std::shared_ptr<DisplayedAdInfo>> click;
  return click;
}

// The overrides reuse this for the event. ClickTargetWeb returns its result as its own, while
// ClickTargetAndroid ignores it and answers from Run.
Tavrin::Task<bool> ClickTarget::ExecuteClick(AdUnit, std::shared_ptr<DisplayedAdInfo> adInfo) {
  Click().Raise(adInfo);
  co_return true;
}

Tavrin::Task<bool> ClickTarget::ExecuteClick(AdUnit, std::shared_ptr<DisplayedAdInfo> adInfo, std::string,
                                             std::vector<std::string>) {
  Click().Raise(adInfo);
  co_return true;
}

Tavrin::Task<std::optional<std::string>> ClickTarget::HandleRedirectClickEvent(std::string url) {
  return Follow(std::move(url), 0);
}

Tavrin::Task<std::optional<std::string>> ClickTarget::Follow(std::string url, int hops) {
  const Tavrin::HttpResponse response = co_await Get(url, false);
  // Only a failed request is cached; an error status such as 404 is an answer and ends in the
  // warning below. What is cached is the URL of the current hop, which after a redirect is no
  // longer the link that the ad named.
  if (response.FailureKind != Tavrin::HttpFailureKind::None) {
    Log::Info(
        fmt::format("[CP] Exception on httpClient.SendAsync in click tracking is likely caused by connectivity issues. "
                    "Exception: {}",
                    response.Failure));
    Log::Info(fmt::format("[CP] Cached a click tracking link: {}", url));
    cachedRequests->AddRequest(url);
    co_return std::nullopt;
  }
  // An answer with any status shows that the network works again, so this is the moment to replay
  // what failed earlier.
  FireCachedRequests();
  const int status = response.StatusCode;
  if (status == 301 || status == 302) {
    const auto locations = response.HeaderValues("Location");
    const std::string location = locations.empty() ? std::string() : locations.front();
    // Tested before the hop limit, and returned without being requested, because the store app is
    // to open it. ClickTargetWeb matches nothing, so its chains end without a store link.
    if (MatchStoreUrl(location)) {
      co_return location;
    }
    // The first request has hops 0. With MaximumRedirects at 10, a request with hops 8 may still
    // lead to one with hops 9, but 9 + 1 < 10 is false, so one link costs at most ten requests.
    if (hops + 1 < MaximumRedirects && Tavrin::IsOpenableLink(location)) {
      co_return co_await Follow(location, hops + 1);
    }
  } else if (status == 200) {
    Log::Info(fmt::format("[CP] Click tracking succeeded with response code {}. Url: {}", HttpStatusName(status), url));
    co_return std::nullopt;
  }
  // Reached by other statuses, by a redirect that is not openable and by a chain that is too long;
  // none of these is cached.
  Log::Warning(fmt::format("[CP] Click tracking failed with response code {}. Url: {}", HttpStatusName(status), url));
  co_return std::nullopt;
}

void ClickTarget::FireCachedRequests() {
  const auto host = Core::FrameHost();
  // Without a frame host the links stay cached for a later answer. The flag keeps two routines
  // from draining one cache at once.
  if (!host || *isCacheRunning) {
    return;
  }
  *isCacheRunning = true;
  // The routine may outlive the target, so it holds the cache and the flag itself.
  host->StartRoutine([cache = cachedRequests, running = isCacheRunning](Routine routine) {
    return ReplayCache(routine, cache, running);
  });
}

Tavrin::Task<bool> ClickTargetWeb::ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) {
  // An ad that was clicked before sends no tracking again but still opens its page.
  if (!adInfo->alreadyClicked) {
    for (const std::string& link : adInfo->Clicks()) {
      co_await HandleRedirectClickEvent(link);
    }
  }
  if (!adInfo->webUrl.empty()) {
    // A page that fails to open is caught here, so the click event is still raised and the click
    // still counts as handled.
    try {
      OpenUrl(adInfo->webUrl);
    } catch (const std::exception& error) {
      Log::Warning(fmt::format("[CP] Could not open the web page: {}", error.what()));
    }
  }
  co_return co_await ClickTarget::ExecuteClick(unit, adInfo);
}

bool ClickTargetAndroid::MatchStoreUrl(std::string_view url) const {
  // A path under /store on the Google Play host matches; the bare host does not.
  return url.find(std::string(GooglePlayHost) + "/store") != std::string_view::npos;
}

Tavrin::Task<bool> ClickTargetAndroid::ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) {
  try {
    // Raised before any link is sent, so subscribers hear of the click even when Run fails
    // afterwards.
    co_await ClickTarget::ExecuteClick(unit, adInfo);
    co_return co_await Run(adInfo);
  } catch (const Tavrin::TaskCancelled&) {
    // Cancellation must reach the awaiting caller. Answering false instead would make the service
    // offer the cancelled click to the next target.
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Could not execute target on Android due to exception: {}", error.what()));
  }
  co_return false;
}

Tavrin::Task<bool> ClickTargetAndroid::Run(std::shared_ptr<DisplayedAdInfo> adInfo) {
  std::optional<std::string> storeLink;
  if (!adInfo->alreadyClicked) {
    for (const std::string& link : adInfo->Clicks()) {
      auto reached = co_await HandleRedirectClickEvent(link);
      // The first store link wins, but the loop goes on so that the remaining tracking links are
      // sent too. Three links that reach nothing, A and B leave A.
      if (!storeLink && reached && !reached->empty()) {
        storeLink = std::move(reached);
      }
    }
  }
  // Exactly one destination is tried, in this order: the ad's direct link, the store link reached
  // by tracking, the ad's own store URL, a store page built from its bundle id, and, for an
  // installed app, the app itself.
  if (!adInfo->DirectClickLink.empty()) {
    OpenUrl(adInfo->DirectClickLink);
  } else if (storeLink) {
    RequireOpenable(*storeLink);
    AndroidStore::OpenStore(adInfo->vendorBundleId, *storeLink, false);
  } else if (!adInfo->storeUrl.empty()) {
    OpenUrl(adInfo->storeUrl);
  } else if (!adInfo->isInstalled) {
    AndroidStore::OpenStore(*adInfo);
  } else {
    AndroidStore::OpenAppDirectly(adInfo->bundleId);
  }
  co_return true;
}

Tavrin::Task<bool> ClickTargetAndroid::ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo,
                                                    std::string appId, std::vector<std::string> trackingEndpoints) {
  try {
    // Copies go to this call because both arguments are moved into RunSplit on the next line.
    co_await ClickTarget::ExecuteClick(unit, adInfo, appId, trackingEndpoints);
    co_return co_await RunSplit(adInfo, std::move(appId), std::move(trackingEndpoints));
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Could not execute target on Android due to exception: {}", error.what()));
  }
  co_return false;
}

Tavrin::Task<bool> ClickTargetAndroid::RunSplit(std::shared_ptr<DisplayedAdInfo> adInfo, std::string appId,
                                                std::vector<std::string> trackingEndpoints) {
  std::optional<std::string> storeLink;
  for (const std::string& link : trackingEndpoints) {
    auto reached = co_await HandleRedirectClickEvent(link);
    if (!storeLink && reached && !reached->empty()) {
      storeLink = std::move(reached);
    }
  }
  // The page is built for the app that the caller named, not for the ad's own bundle id. The
  // vendor and the campaign source still come from the ad.
  if (!storeLink) {
    AndroidStore::OpenStore(appId, adInfo->vendorBundleId, adInfo->utmSource);
  } else {
    RequireOpenable(*storeLink);
    AndroidStore::OpenStore(adInfo->vendorBundleId, *storeLink, false);
  }
  co_return true;
}

namespace AndroidStore {

std::string GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource) {
  // The suffix continues an existing query: "com.example.game" with the source "promo" makes a
  // Google Play link ending in "id=com.example.game&utm_source=promo".
  const std::string suffix = utmSource.empty() ? std::string() : "&utm_source=" + utmSource;
  if (vendorBundleId == "com.android.vending") {
    return "https://play.google.com/store/apps/details?id=" + bundleId + suffix;
  }
  if (vendorBundleId == "com.amazon.venezia") {
    return "https://www.amazon.com/gp/mas/dl/android?p=" + bundleId + suffix;
  }
  if (vendorBundleId == "com.sec.android.app.samsungapps") {
    return "samsungapps://ProductDetail/" + bundleId + suffix;
  }
  // Inside a click this is caught by ClickTargetAndroid::ExecuteClick, and the click passes to the
  // next target.
  throw std::invalid_argument("Store no supported! Vendor bundle id: " + vendorBundleId + ".");
}

void OpenStore(const DisplayedAdInfo& adInfo) {
  OpenStore(adInfo.bundleId, adInfo.vendorBundleId, adInfo.utmSource);
}

void OpenStore(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource) {
  Log::Info(fmt::format("[CP] Opening using store details {}", bundleId));
  AppStore().Open(vendorBundleId, GetStoreLink(bundleId, vendorBundleId, utmSource));
}

// The type of the third argument picks the overload: a std::string takes the one above, a bool
// this one. A bare string literal would land here as well, because a pointer converts to bool in
// preference to constructing a std::string.
void OpenStore(const std::string& vendorBundleId, const std::string& deeplink, bool overlayMode) {
  Log::Info(fmt::format("[CP] Opening using deeplink {}", deeplink));
  AppStore().OpenDeeplinkWithIntent(vendorBundleId, deeplink, overlayMode, OwnPackageId());
}

void OpenAppDirectly(const std::string& bundleId) {
  AppStore().OpenAppDirectly(bundleId);
}

}  // namespace AndroidStore

}  // namespace Ombrel::CrossPromo

/*
 * Builds interstitial, rewarded and banner ads from ready queue elements, hands their pages to the
 * web-view library and routes the library's events back to them. GetAdForPlacement wraps an
 * element under a fresh GUID and stores the ad in its controller's map; Show passes that id to the
 * library, and the static HandleAdEvent finds the ad by it again. Events reach a controller
 * through a static pointer, so those arriving before Initialize or after Deinitialize are logged
 * and dropped. Clicks run as detached tasks that keep their ad alive, and a full-screen hide is
 * put off by one frame when there is a frame host.
 */
#include "sdk/cross_promo/units/web_view_units.h"

#include <array>
#include <exception>
#include <stdexcept>

#include <boost/describe.hpp>
#include <fmt/format.h>

#include "base/crypto.h"
#include "base/json/json.h"
#include "base/strings.h"
#include "sdk/core/core.h"
#include "sdk/core/exceptions.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"
#include "sdk/cross_promo/cross_promo_service.h"
#include "sdk/cross_promo/platform.h"
#include "sdk/cross_promo/tracking_events.h"

namespace Ombrel::CrossPromo {

namespace {

// The JSON that a page sends with a click, and one entry of what it sends with an impression. The
// describe macro below lists the members for reflection, so a member added here must be added
// there too.
struct WebEventData {
  std::vector<std::string> links;
  std::string platformId;
};
BOOST_DESCRIBE_STRUCT(WebEventData, (), (links, platformId))

struct WebAppImpressEvent {
  std::vector<WebEventData> data;
};
BOOST_DESCRIBE_STRUCT(WebAppImpressEvent, (), (data))

bool IsMp4(std::string_view url) {
  // An exact match of the ending: "clip.mp4" passes, while "clip.MP4" and "clip.mp4?v=1" do not.
  return url.ends_with(".mp4");
}

// Both of a creative's files, as an ad keeps them.
std::pair<std::string, std::string> LocalPaths(const AdData& element) {
  const Content* content = element.CurrentContent();
  const auto html = content ? content->HtmlAsset() : nullptr;
  const auto video = content ? content->VideoAsset() : nullptr;
  // A missing content or asset gives an empty path instead of an error.
  return {html ? html->LocalUri : std::string(), video ? video->LocalUri : std::string()};
}

// Both parameters are taken by value, so the coroutine owns its copy of the action while it is
// suspended and does not depend on the lambda that started it.
Tavrin::Task<> AfterFrame(Routine routine, std::function<void()> action) {
  co_await routine.NextFrame();
  action();
}

std::size_t ContentCount(const AdData& element) {
  return element.contents.size();
}

}  // namespace

std::string FileUri(std::string_view path) {
  std::string uri = "file://";
  for (const char letter : path) {
    // Where char is signed, the byte 0xC3 would compare as a negative number; as an unsigned value
    // it is 195 and comes out as "%C3".
    const auto code = static_cast<unsigned char>(letter);
    const bool plain = (code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z') || (code >= '0' && code <= '9') ||
                       std::string_view("-._~/!$&'()*+,;=:@").find(letter) != std::string_view::npos;
    uri += plain ? std::string(1, letter) : fmt::format("%{:02X}", code);
  }
  return uri;
}

bool ReadsTrue(std::string_view data) {
  // Anything else reads as false, "1" and the empty string included.
  return Tavrin::ToLower(Tavrin::Trim(data)) == "true";
}

// The full-screen ad.

FullscreenAd::FullscreenAd(const FullscreenUnitKind& kind, std::string identifier, std::string localHostAssetUrl,
                           std::string localContentAssetUrl, std::shared_ptr<DisplayedAdInfo> adInfo)
    : kind(kind),
      identifier(std::move(identifier)),
      localHostAssetUrl(std::move(localHostAssetUrl)),
      localContentAssetUrl(std::move(localContentAssetUrl)),
      adInfo(std::move(adInfo)) {}

void FullscreenAd::AfterAFrame(std::function<void()> action) {
  const auto host = Core::FrameHost();
  if (!host) {
    // Without a host the action runs inside the caller, so listeners of a hide are called before
    // the hide returns.
    action();
    return;
  }
  host->StartRoutine([action = std::move(action)](Routine routine) { return AfterFrame(routine, action); });
}

void FullscreenAd::Show() {
  // An asynchronous step that its caller does not await: what fails in it is logged and goes no further.
  try {
    if (isDestroyed) {
      Exceptions::Throw(std::logic_error(std::string(DisposedMessage)));
      return;
    }
    Tavrin::OrderedMap<std::string, std::string> contents;
    if (!localContentAssetUrl.empty()) {
      contents.insert_or_assign("$asset_path_0$", FileUri(localContentAssetUrl));
    }
    // The page's call that would pause its video becomes a line break.
    contents.insert_or_assign(std::string(CrossPromoConfigNode::VideoPauseJsCallString), "\n");
    contents.insert_or_assign("$platform_name$", "googlePlay");
    const std::string json = Tavrin::ToJson(contents);
    Log::Info(fmt::format("[CP] Show {} with id {}. Host asset {}. Contents:{}.", kind.Name, identifier,
                          localHostAssetUrl, json));
    if (adInfo->isMoreGames) {
      Log::Info("[CP] MORE GAMES AS INTERSTITIAL DETECTED name = " + adInfo->promotedAppName);
    }
    Tavrin::IWebViewAds& library = WebViewAds();
    if (kind.Unit == AdUnit::Rewarded) {
      library.ShowRewarded(identifier, localHostAssetUrl, json);
    } else {
      library.ShowInterstitial(identifier, localHostAssetUrl, json);
    }
    // The listener outlives this ad, so it captures the kind, which is one of the two
    // namespace-level constants, and not the ad itself. HandleAdEvent looks the ad up by id when
    // an event comes.
    const FullscreenUnitKind* unit = &kind;
    library.SetAdEventListener(kind.AdClass,
                               [unit](const std::string& adId, const std::string& eventId, const std::string& data) {
                                 FullscreenAdController::HandleAdEvent(*unit, adId, eventId, data);
                               });
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Showing the {} failed: {}", kind.Name, error.what()));
  }
}

void FullscreenAd::Impress() {
  if (impressionTracked) {
    return;
  }
  // Set before the service is called, so a repeated "shown" event cannot count the impression
  // twice.
  impressionTracked = true;
  if (const auto service = CurrentCrossPromoService()) {
    // The service gets a copy: a click that later sets alreadyClicked on the ad does not alter
    // what was handed over here.
    service->ExecuteImpression(kind.Unit, CopyOfAdInfo(), true);
  }
}

void FullscreenAd::Impress(const std::string&, const std::vector<std::string>& impressionEndpoints) {
  // The impressionTracked flag is neither read nor set here, so the reports of a page with several
  // apps do not use up the unit's own impression. The app id plays no part.
  if (const auto service = CurrentCrossPromoService()) {
    service->ExecuteImpression(CopyOfAdInfo(), impressionEndpoints, true);
  }
}

void FullscreenAd::Click() {
  Tavrin::Detach(ClickAsync());
}

Tavrin::Task<> FullscreenAd::ClickAsync() {
  // The task is detached, and a "hidden" event may drop the ad from activeAds while the click is
  // awaited. This reference keeps the ad alive until the coroutine ends.
  const auto self = shared_from_this();
  const bool rewarded = kind.Unit == AdUnit::Rewarded;
  try {
    const auto service = RunningCrossPromoService();
    const bool handled = co_await service->ExecuteClickAsync(kind.Unit, CopyOfAdInfo());
    // The rewarded unit stores the outcome before it tells of the click, the interstitial after.
    if (rewarded) {
      // A rewarded ad's Clicked listener therefore reads the new alreadyClicked, an interstitial's
      // listener still the old value.
      adInfo->alreadyClicked = handled;
      Clicked.Raise();
    } else {
      Clicked.Raise();
      adInfo->alreadyClicked = handled;
    }
  } catch (const Tavrin::TaskCancelled&) {
    // Caught ahead of std::exception so that a cancelled click is passed on and not logged as a
    // failure.
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Exception during click: {}{}", error.what(), rewarded ? "" : "."));
  }
}

void FullscreenAd::Click(const std::string& appId, const std::vector<std::string>& clickEndpoints) {
  Tavrin::Detach(SplitClickAsync(appId, clickEndpoints));
}

// The arguments are taken by value because the caller's strings, parsed from the event in
// OnAdClicked, are gone by the time the awaited click finishes.
Tavrin::Task<> FullscreenAd::SplitClickAsync(std::string appId, std::vector<std::string> clickEndpoints) {
  const auto self = shared_from_this();
  try {
    const auto service = RunningCrossPromoService();
    const bool handled = co_await service->ExecuteClickAsync(kind.Unit, CopyOfAdInfo(), appId, clickEndpoints);
    Clicked.Raise();
    adInfo->alreadyClicked = handled;
    // The app is noted whatever the service answered; an exception from the click skips this line.
    adInfo->alreadyClickedSplit.insert(appId);
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    if (kind.Unit == AdUnit::Rewarded) {
      Log::Error(fmt::format("[CP] Exception during click: {}.", error.what()));
    } else {
      Log::Warning(fmt::format("[CP] Exception during click: {}", error.what()));
    }
  }
}

void FullscreenAd::Hide() {
  // The captured pointer carries the ad over the frame, since OnAdHidden erases it from activeAds
  // right after this call.
  AfterAFrame([self = shared_from_this()] {
    // Listeners run while IsDestroyed() is still false; the rewarded ad's hide sets the flag
    // before it raises its events.
    self->Hidden.Raise();
    self->isDestroyed = true;
  });
}

void FullscreenAd::AddTrackingParam(const std::string& key, const std::string& value) {
  if (adInfo->trackingEvents) {
    adInfo->trackingEvents->AddParameter(key, value);
  }
}

void Rewarded::HideWithResult(bool grant) {
  AfterAFrame([self = std::static_pointer_cast<Rewarded>(shared_from_this()), grant] {
    self->isDestroyed = true;
    // Stored before the events are raised, so that a listener of either one can already read the
    // outcome from GrantReward().
    self->grantReward = grant;
    self->HiddenWithResult.Raise(grant);
    self->Hidden.Raise();
  });
}

// The full-screen controller.

FullscreenAdController*& FullscreenAdController::Current(const FullscreenUnitKind& kind) {
  // One slot for each value of the ad class, used directly as the index. A class value of 4 or
  // more makes at() throw, so a longer enumeration needs a longer array.
  static std::array<FullscreenAdController*, 4> current{};
  return current.at(static_cast<std::size_t>(kind.AdClass));
}

FullscreenAdController::~FullscreenAdController() {
  // A controller initialised later may have taken the slot; clearing it then would cut that one
  // off from its events.
  if (Current(kind) == this) {
    Current(kind) = nullptr;
  }
}

void FullscreenAdController::Initialize() {
  Current(kind) = this;
}

void FullscreenAdController::Deinitialize() {
  if (Current(kind) == this) {
    Current(kind) = nullptr;
  }
  // With the slot cleared, no "hidden" event can reach this controller to reset the flag, so it is
  // reset here.
  displayingFullscreenAd = false;
}

std::shared_ptr<FullscreenAd> FullscreenAdController::Make(const std::shared_ptr<AdData>& element,
                                                           const std::string& placement) const {
  auto [host, content] = LocalPaths(*element);
  auto info = DisplayedAdInfo::FromAdData(element, placement);
  // A new GUID for each ad lets one element be shown repeatedly without the events of two showings
  // being mixed up.
  if (kind.Unit == AdUnit::Rewarded) {
    return std::make_shared<Rewarded>(Tavrin::NewGuid(), std::move(host), std::move(content), std::move(info));
  }
  return std::make_shared<Interstitial>(Tavrin::NewGuid(), std::move(host), std::move(content), std::move(info));
}

std::shared_ptr<IAd> FullscreenAdController::GetAdForPlacement(const std::string& placement) {
  const bool rewarded = kind.Unit == AdUnit::Rewarded;
  if (!IsAvailable()) {
    return nullptr;
  }
  AdQueue* queue = QueueFor(placement);
  if (!queue) {
    if (rewarded) {
      Log::Info(fmt::format("[CP] No waterfall queue for {}.", placement));
    }
    return nullptr;
  }
  if (rewarded) {
    Log::Info(fmt::format("[CP] Queue size for {} is {}.", placement, queue->Size()));
  }
  // Asks for the Host part alone, where the banner asks for Both, so an element may be handed out
  // without a video path. Show allows for that.
  const auto element = queue->GetNextReadyQueueElement(AdContent::Host);
  if (!element) {
    if (rewarded) {
      Log::Info(fmt::format("[CP] GetNextReadyQueueElement returned null, placement = {}.", placement));
    }
    return nullptr;
  }
  auto ad = Make(element, placement);
  // The map shares ownership, so the ad stays reachable for the library's events even if the
  // caller drops its pointer. OnAdHidden takes it out again.
  activeAds.insert_or_assign(ad->Identifier(), ad);
  // The index counts from 0 and the log from 1: index 0 of three contents reads "1 out of 3".
  Log::Info(fmt::format("[CP] Created {} ad with content at index {} out of {}.", kind.Name, element->ContentIndex + 1,
                        ContentCount(*element)));
  return ad;
}

std::shared_ptr<FullscreenAd> FullscreenAdController::Find(const std::string& adId) const {
  const auto* found = activeAds.Find(adId);
  return found ? *found : nullptr;
}

void FullscreenAdController::HandleAdEvent(const FullscreenUnitKind& kind, const std::string& adId,
                                           const std::string& eventId, const std::string& data) {
  FullscreenAdController* controller = Current(kind);
  if (!controller) {
    Log::Error(fmt::format("[CP] {} event received, but the controller is not set!", kind.Title));
    return;
  }
  const bool rewarded = kind.Unit == AdUnit::Rewarded;
  if (eventId == "click") {
    controller->OnAdClicked(adId, data);
  } else if (eventId == "hidden" || (rewarded && eventId == "OnAdHidden")) {
    // The data of a rewarded ad's "hidden" tells whether the reward is granted. For an
    // interstitial it is ignored and false is passed.
    controller->OnAdHidden(adId, rewarded && ReadsTrue(data));
  } else if (eventId == "impression") {
    controller->OnAdImpress(adId, data);
  } else if (eventId == "shown") {
    // "shown" also reports failure: data that does not read as true leads to ShowFailed.
    controller->OnAdExecuted(adId, ReadsTrue(data));
  } else {
    Log::Error(
        fmt::format("[CP] Unrecognized ad event {} for {} with id {} and data: {}.", eventId, kind.Name, adId, data));
  }
}

void FullscreenAdController::OnAdExecuted(const std::string& adId, bool success) {
  const auto ad = Find(adId);
  if (!ad) {
    Log::Warning(fmt::format("Received an 'executed' event for {} which is no longer available.", kind.Name));
    return;
  }
  if (success) {
    ad->Impress();
    ad->Shown.Raise();
    // Only a page that is on screen counts as displayed: a failed show has no "hidden" to clear it.
    displayingFullscreenAd = true;
  } else {
    ad->ShowFailed.Raise();
  }
}

void FullscreenAdController::OnAdClicked(const std::string& adId, const std::string& data) {
  const auto ad = Find(adId);
  if (!ad) {
    Log::Warning(fmt::format("Received a 'clicked' event for {} which is no longer available.", kind.Name));
    return;
  }
  // Bare data means a click on the advertised app itself. Anything else must be JSON naming one
  // app of the page: {"platformId":"p","links":["u"]} becomes Click("p", {"u"}).
  if (data.empty() || data == "click") {
    ad->Click();
    return;
  }
  try {
    const auto event = Tavrin::FromJson<WebEventData>(data);
    ad->Click(event.platformId, event.links);
  } catch (const Tavrin::JsonError& error) {
    Log::Error(fmt::format("[CP] Could not read the click of {} {}: {}", kind.Name, adId, error.what()));
  }
}

void FullscreenAdController::OnAdImpress(const std::string& adId, const std::string& data) {
  WebAppImpressEvent event;
  try {
    event = Tavrin::FromJson<WebAppImpressEvent>(data);
  } catch (const Tavrin::JsonError& error) {
    Log::Error(fmt::format("[CP] Could not read the impression of {} {}: {}", kind.Name, adId, error.what()));
    return;
  }
  const auto ad = Find(adId);
  if (!ad) {
    Log::Warning(fmt::format("Received a 'impress' event for {} which is no longer available.", kind.Name));
    return;
  }
  // A page with two apps sends two entries, and each is reported with its own links.
  for (const WebEventData& entry : event.data) {
    ad->Impress(entry.platformId, entry.links);
  }
}

void FullscreenAdController::OnAdHidden(const std::string& adId, bool grantReward) {
  if (const auto ad = Find(adId)) {
    // The hide with a result exists on the rewarded class alone, so the object's real type decides
    // which way it is hidden.
    if (auto* rewarded = dynamic_cast<Rewarded*>(ad.get())) {
      rewarded->HideWithResult(grantReward);
    } else {
      ad->Hide();
    }
    activeAds.erase(activeAds.find(adId));
    // With a frame host the Hidden listeners run a frame later and find this flag already cleared.
    displayingFullscreenAd = false;
  } else {
    Log::Warning(fmt::format("Received a 'hidden' event for {} which is no longer available.", kind.Name));
  }
  // Done for an unknown id as well, so a late event still lets the placement queues go on loading.
  for (const auto& [name, queue] : Queues()) {
    queue->QueueNextAdForDownload();
  }
}

// The banner.

Banner::Banner(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
               std::shared_ptr<DisplayedAdInfo> adInfo)
    : identifier(std::move(identifier)),
      localHostAssetUrl(std::move(localHostAssetUrl)),
      localContentAssetUrl(std::move(localContentAssetUrl)),
      adInfo(std::move(adInfo)) {
  // The library's banner is made ready once, at the first use of a banner.
  static std::uint64_t initialized = 0;
  Tavrin::IWebViewAds& library = WebViewAds();
  // Comparing generations instead of keeping a flag repeats the setup when the library is
  // replaced. The generation must not be 0, which stands for "not yet done".
  if (initialized != WebViewAdsGeneration()) {
    library.InitializeBanner();
    initialized = WebViewAdsGeneration();
  }
}

void Banner::Show() {
  if (isDestroyed) {
    // There is no try block here as in the full-screen Show, so an exception raised at this point
    // reaches the caller.
    Exceptions::Throw(std::logic_error(std::string(FullscreenAd::DisposedMessage)));
    return;
  }
  const auto service = CurrentCrossPromoService();
  if (service && service->IsFullscreenAdCurrentlyDisplayed()) {
    Log::Warning(
        "[CP] Attempted to show a banner on top of a fullscreen ad. Cannot show a banner over the fullscreen ad.");
    // The banner is not destroyed by this refusal and can be shown later, unlike one whose "shown"
    // event reports failure.
    ShowFailed.Raise();
    return;
  }
  Tavrin::OrderedMap<std::string, std::string> contents;
  contents.insert_or_assign("$asset_path_0$", "file://" + localContentAssetUrl);
  const std::string json = Tavrin::ToJson(contents);
  Log::Info(
      fmt::format("[CP] Show banner with id {}. Host asset {}. Contents:{}.", identifier, localHostAssetUrl, json));
  CorShowBannerWithData(identifier, localHostAssetUrl, json);
}

void Banner::CorShowBannerWithData(const std::string& bannerId, const std::string& htmlContentPath,
                                   const std::string& displayContent) {
  // One listener serves every banner; it is given once to each library.
  static std::uint64_t listening = 0;
  Tavrin::IWebViewAds& library = WebViewAds();
  if (listening != WebViewAdsGeneration()) {
    // Set before ShowBanner, so that the first banner's events already find a listener.
    library.SetAdEventListener(Tavrin::WebViewAdClass::Banner, &BannerController::HandleAdEvent);
    listening = WebViewAdsGeneration();
  }
  library.ShowBanner(bannerId, htmlContentPath, displayContent);
}

void Banner::CorHideBanner() {
  WebViewAds().HideBanner();
}

void Banner::CorUnloadBanner() {
  WebViewAds().UnloadBanner();
}

void Banner::OnBannerExecuted(bool success) {
  if (success) {
    Impress();
    Shown.Raise();
  } else {
    ShowFailed.Raise();
    // ShowFailed is raised first, while the banner is not yet marked destroyed.
    Destroy();
  }
}

void Banner::Impress() {
  // A hidden banner can be shown again and then gets another "shown" event; the flag keeps that to
  // one impression.
  if (impressionTracked) {
    return;
  }
  impressionTracked = true;
  if (const auto service = CurrentCrossPromoService()) {
    service->ExecuteImpression(AdUnit::Banner, std::make_shared<DisplayedAdInfo>(*adInfo), true);
  }
}

void Banner::Click() {
  Tavrin::Detach(ClickAsync());
}

Tavrin::Task<> Banner::ClickAsync() {
  // An "unloaded" event may remove the banner from the controller's map during the await.
  const auto self = shared_from_this();
  Log::Info("CP Banner has been clicked.");
  try {
    const auto service = RunningCrossPromoService();
    adInfo->alreadyClicked =
        co_await service->ExecuteClickAsync(AdUnit::Banner, std::make_shared<DisplayedAdInfo>(*adInfo));
    Clicked.Raise();
  } catch (const Tavrin::TaskCancelled&) {
    throw;
  } catch (const std::exception& error) {
    Log::Error(fmt::format("[CP] Exception during click: {}.", error.what()));
  }
}

void Banner::Hide() {
  Log::Info("[CP] Hide banner");
  // The call names no banner: it hides whatever the library's single view holds.
  CorHideBanner();
  // Raised here and not on the library's "hidden" event, which HandleAdEvent merely logs, so one
  // hide raises it once.
  Hidden.Raise();
}

void Banner::Destroy() {
  // The controller's map keeps the banner until the library answers with "unloaded".
  isDestroyed = true;
  CorUnloadBanner();
}

void Banner::AddTrackingParam(const std::string& key, const std::string& value) {
  if (adInfo->trackingEvents) {
    adInfo->trackingEvents->AddParameter(key, value);
  }
}

// The banner's controller.

BannerController*& BannerController::Current() {
  static BannerController* current = nullptr;
  return current;
}

BannerController::~BannerController() {
  if (Current() == this) {
    Current() = nullptr;
  }
}

void BannerController::Initialize() {
  Current() = this;
}

void BannerController::Deinitialize() {
  if (Current() == this) {
    Current() = nullptr;
  }
}

void BannerController::SetWaterfallsData(const std::vector<WaterfallEntry>& entries) {
  std::vector<WaterfallEntry> kept;
  // Taken by value, because the contents are edited and the entry is then moved into the kept
  // list.
  for (WaterfallEntry entry : entries) {
    if (!entry.contents.empty()) {
      std::erase_if(entry.contents, [](const Content& content) {
        const auto video = content.VideoAsset();
        return video && IsMp4(video->RemoteUri);
      });
      // Contents with "a.mp4" and "b.gif" keep the second; an entry with "a.mp4" alone is dropped.
      // A content without a video stays.
      if (entry.contents.empty()) {
        continue;
      }
    } else if (const auto* video = entry.contentAssetsUrl.Find(std::string(Content::VideoAssetKey));
               video && IsMp4(*video)) {
      continue;
    }
    kept.push_back(std::move(entry));
  }
  AdUnitControllerBase::SetWaterfallsData(kept);
}

std::shared_ptr<IAd> BannerController::GetAdForPlacement(const std::string& placement) {
  const auto element = NextReadyElement(placement, AdContent::Both);
  if (!element) {
    return nullptr;
  }
  auto [host, content] = LocalPaths(*element);
  auto banner = std::make_shared<Banner>(Tavrin::NewGuid(), std::move(host), std::move(content),
                                         DisplayedAdInfo::FromAdData(element, placement));
  banners.insert_or_assign(banner->Identifier(), banner);
  Log::Info(fmt::format("[CP] Add banner id to banners. Id: {}.", banner->Identifier()));
  Log::Info(fmt::format("[CP] Created banner ad with content at index {} out of {}.", element->ContentIndex + 1,
                        ContentCount(*element)));
  return banner;
}

void BannerController::HandleAdEvent(const std::string& adId, const std::string& eventId, const std::string& data) {
  BannerController* controller = Current();
  if (!controller) {
    Log::Error("[CP] Banner event received, but the controller is not set!");
    return;
  }
  Log::Info(fmt::format("[CP] Native callback from banner ad. adId: {}, eventId: {}, data: {}.", adId, eventId, data));
  const auto* found = controller->banners.Find(adId);
  // A copy of the pointer, so the banner lives to the end of this call even if its map entry is
  // erased meanwhile.
  const std::shared_ptr<Banner> banner = found ? *found : nullptr;
  if (eventId == "click") {
    if (banner) {
      banner->Click();
    } else {
      Log::Error(fmt::format("[CP] Couldn't match banner on click event! Id: {}.", adId));
    }
  } else if (eventId == "hidden") {
    Log::Info(fmt::format("[CP] Banner with id {} hidden.", adId));
  } else if (eventId == "override") {
    Log::Warning("[CP] You've shown another banner w/o properly destroying previous banner.");
    if (banner) {
      // Destroy() would unload the library's single view, which by now belongs to the banner that
      // took over.
      banner->DestroyInternal();
    } else {
      Log::Warning(fmt::format("[CP] Couldn't match banner on overriden event! Id: {}.", adId));
    }
  } else if (eventId == "unloaded") {
    Log::Info(fmt::format("[CP] Remove banner from banners. Id: {}.", adId));
    if (banner) {
      controller->banners.erase(controller->banners.find(adId));
    } else {
      Log::Warning(fmt::format("[CP] Couldn't match banner on unload event! Id: {}.", adId));
    }
  } else if (eventId == "shown") {
    if (banner) {
      banner->OnBannerExecuted(ReadsTrue(data));
    } else {
      Log::Error(fmt::format("[CP] Couldn't match banner on shown event! Id: {}.", adId));
    }
  } else {
    Log::Error(fmt::format("[CP] Unrecognized ad event {} for banner with id {} and data: {}.", eventId, adId, data));
  }
}

}  // namespace Ombrel::CrossPromo

/*
 * Routes web-view ad events to one listener per ad class, and implements the ad interface twice
 * without native views. The desktop version answers a show with failure events, which wait for the
 * next frame when there is a frame loop. The recording version logs its calls and passes on an
 * event when `Raise` is called. Both send events through WebViewAdEvents, whose listener table is
 * indexed by the numeric value of the ad class. The listener is looked up at delivery, so one set
 * between the show and the next frame still gets the event.
 */
#include "platform/services/web_view_ads.h"

#include <array>
#include <stdexcept>

#include "base/async/task.h"
#include "engine/scene/frame_loop.h"

namespace Tavrin {

namespace {

// Takes its arguments by value, as the coroutine outlives the call that started it. The copied
// `events` shares the listener table, so the event can still be delivered if the ads object is
// destroyed during the wait. `frames` is a bare pointer and must stay valid until the frame comes.
Task<> DeliverNextFrame(FrameLoop* frames, WebViewAdEvents events, WebViewAdClass adClass, std::string adId,
                        std::string eventId, std::string data) {
  co_await frames->NextFrame();
  events.Deliver(adClass, adId, eventId, data);
}

}  // namespace

void WebViewAdEvents::SetListener(WebViewAdClass adClass, WebViewAdEventListener listener) {
  listeners->at(static_cast<std::size_t>(adClass)) = std::move(listener);
}

void WebViewAdEvents::Deliver(WebViewAdClass adClass, const std::string& adId, const std::string& eventId,
                              const std::string& data) {
  // A copy, since the listener may set another.
  const WebViewAdEventListener listener = listeners->at(static_cast<std::size_t>(adClass));
  // An event for a class without a listener is dropped, not kept for a later one.
  if (listener) {
    listener(adId, eventId, data);
  }
}

void WebViewAdEvents::Queue(WebViewAdClass adClass, std::string adId, std::string eventId, std::string data) {
  if (!loop) {
    Deliver(adClass, adId, eventId, data);
    return;
  }
  Detach(DeliverNextFrame(loop, *this, adClass, std::move(adId), std::move(eventId), std::move(data)));
}

void DesktopWebViewAds::SetAdEventListener(WebViewAdClass adClass, WebViewAdEventListener listener) {
  events.SetListener(adClass, std::move(listener));
}

void DesktopWebViewAds::FailToShow(WebViewAdClass adClass, const std::string& adId) {
  // Nothing appeared, yet "hidden" still follows, so a caller that waits for the page to close is
  // not left waiting.
  events.Queue(adClass, adId, "shown", "false");
  events.Queue(adClass, adId, "hidden", "false");
}

void DesktopWebViewAds::ShowBanner(const std::string& bannerId, const std::string&, const std::string&) {
  // The id is kept although the show fails, because `UnloadBanner` needs it to answer "unloaded".
  // A second show replaces it, so only the latest banner gets that event.
  shownBanner = bannerId;
  events.Queue(WebViewAdClass::Banner, bannerId, "shown", "false");
}

void DesktopWebViewAds::UnloadBanner() {
  // Clearing the id makes a repeated unload silent: one show followed by two unloads queues a
  // single "unloaded".
  if (!shownBanner.empty()) {
    events.Queue(WebViewAdClass::Banner, shownBanner, "unloaded", "");
    shownBanner.clear();
  }
}

void DesktopWebViewAds::ShowInterstitial(const std::string& adId, const std::string&, const std::string&) {
  FailToShow(WebViewAdClass::Interstitial, adId);
}

void DesktopWebViewAds::ShowRewarded(const std::string& adId, const std::string&, const std::string&) {
  FailToShow(WebViewAdClass::Rewarded, adId);
}

void DesktopWebViewAds::ShowMoreGames(const std::string& adId, const std::string&, const std::string&) {
  FailToShow(WebViewAdClass::MoreGames, adId);
}

void RecordingWebViewAds::InitializeBanner() {
  Calls.push_back({"Initialize", {}});
}

void RecordingWebViewAds::SetAdEventListener(WebViewAdClass adClass, WebViewAdEventListener listener) {
  // The order must match the values of WebViewAdClass: Rewarded is 2 and picks the third name.
  static constexpr std::array<const char*, 4> Classes = {"Banner", "Interstitial", "Rewarded", "MoreGames"};
  Calls.push_back({"SetAdEventListener", {Classes.at(static_cast<std::size_t>(adClass))}});
  events.SetListener(adClass, std::move(listener));
}

void RecordingWebViewAds::ShowBanner(const std::string& bannerId, const std::string& hostPagePath,
                                     const std::string& contents) {
  // Recorded before the throw, so a show that fails still appears in `Calls`; the other shows do
  // the same.
  Calls.push_back({"ShowBanner", {bannerId, hostPagePath, contents}});
  if (!FailWith.empty()) {
    throw std::runtime_error(FailWith);
  }
}

void RecordingWebViewAds::HideBanner() {
  Calls.push_back({"HideBanner", {}});
}

void RecordingWebViewAds::UnloadBanner() {
  Calls.push_back({"UnloadBanner", {}});
}

void RecordingWebViewAds::ShowInterstitial(const std::string& adId, const std::string& hostPagePath,
                                           const std::string& contents) {
  Calls.push_back({"ShowInterstitial", {adId, hostPagePath, contents}});
  if (!FailWith.empty()) {
    throw std::runtime_error(FailWith);
  }
}

void RecordingWebViewAds::ShowRewarded(const std::string& adId, const std::string& hostPagePath,
                                       const std::string& contents) {
  Calls.push_back({"ShowRewarded", {adId, hostPagePath, contents}});
  if (!FailWith.empty()) {
    throw std::runtime_error(FailWith);
  }
}

void RecordingWebViewAds::ShowMoreGames(const std::string& adId, const std::string& hostPagePath,
                                        const std::string& contents) {
  Calls.push_back({"ShowMoreGames", {adId, hostPagePath, contents}});
  if (!FailWith.empty()) {
    throw std::runtime_error(FailWith);
  }
}

void RecordingWebViewAds::Raise(WebViewAdClass adClass, const std::string& adId, const std::string& eventId,
                                const std::string& data) {
  events.Deliver(adClass, adId, eventId, data);
}

std::vector<std::string> RecordingWebViewAds::Methods() const {
  std::vector<std::string> methods;
  for (const Call& call : Calls) {
    methods.push_back(call.Method);
  }
  return methods;
}

const RecordingWebViewAds::Call* RecordingWebViewAds::Last(const std::string& method) const {
  // Searches from the newest call back. The result points into `Calls`, so recording another call
  // may invalidate it.
  for (auto call = Calls.rbegin(); call != Calls.rend(); ++call) {
    if (call->Method == method) {
      return &*call;
    }
  }
  return nullptr;
}

}  // namespace Tavrin

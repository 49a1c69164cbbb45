// The publisher's library of web-view ads, which shows cross-promotion pages in native views: the banner, the
// interstitial, the rewarded page and More Games. Each of its classes is one group of calls here, named as the
// library names them. Whatever happens to a page comes back as an event under the id given at the show: "shown",
// "hidden", "click", "impression" and, for the banner, "override" and "unloaded". Events reach the listener on the main
// thread, a frame or more after the call, since a page's listener is set right after its show.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tavrin {

class FrameLoop;

// The library's classes that take a listener.
enum class WebViewAdClass { Banner = 0, Interstitial = 1, Rewarded = 2, MoreGames = 3 };

// The listener's one call: the ad's id, the event's id and its data.
using WebViewAdEventListener = std::function<void(std::string adId, std::string eventId, std::string data)>;

// A call that fails throws, as a failing native call does.
class IWebViewAds {
 public:
  virtual ~IWebViewAds() = default;

  // The banner's "Initialize", before any other banner call.
  virtual void InitializeBanner() = 0;
  // "SetAdEventListener" of the class; a later listener takes the place of the one before.
  virtual void SetAdEventListener(WebViewAdClass adClass, WebViewAdEventListener listener) = 0;
  // `contents` is a JSON object of the texts that the host page has replaced.
  virtual void ShowBanner(const std::string& bannerId, const std::string& hostPagePath,
                          const std::string& contents) = 0;
  virtual void HideBanner() = 0;
  virtual void UnloadBanner() = 0;
  virtual void ShowInterstitial(const std::string& adId, const std::string& hostPagePath,
                                const std::string& contents) = 0;
  virtual void ShowRewarded(const std::string& adId, const std::string& hostPagePath, const std::string& contents) = 0;
  virtual void ShowMoreGames(const std::string& adId, const std::string& hostPagePath, const std::string& contents) = 0;
};

// Sends a class's events to its listener, each in a frame of its own after the call that queued it.
class WebViewAdEvents {
 public:
  explicit WebViewAdEvents(FrameLoop* loop) : loop(loop) {}

  void SetListener(WebViewAdClass adClass, WebViewAdEventListener listener);
  // Without a loop the event goes at once.
  void Queue(WebViewAdClass adClass, std::string adId, std::string eventId, std::string data);
  void Deliver(WebViewAdClass adClass, const std::string& adId, const std::string& eventId, const std::string& data);

 private:
  using Listeners = std::array<WebViewAdEventListener, 4>;

  FrameLoop* loop;
  // Shared with the events on their way, which a copy carries.
  std::shared_ptr<Listeners> listeners = std::make_shared<Listeners>();
};

// The desktop has no native views: a page fails to show ("shown" "false") and closes ("hidden"); a banner fails to
// show, and its unload answers "unloaded".
class DesktopWebViewAds final : public IWebViewAds {
 public:
  explicit DesktopWebViewAds(FrameLoop* loop) : events(loop) {}

  void InitializeBanner() override {}
  void SetAdEventListener(WebViewAdClass adClass, WebViewAdEventListener listener) override;
  void ShowBanner(const std::string& bannerId, const std::string& hostPagePath, const std::string& contents) override;
  void HideBanner() override {}
  void UnloadBanner() override;
  void ShowInterstitial(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;
  void ShowRewarded(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;
  void ShowMoreGames(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;

 private:
  void FailToShow(WebViewAdClass adClass, const std::string& adId);

  WebViewAdEvents events;
  std::string shownBanner;
};

// Keeps every call, and plays whatever event a test raises, at once.
class RecordingWebViewAds final : public IWebViewAds {
 public:
  struct Call {
    std::string Method;
    std::vector<std::string> Arguments;
  };

  void InitializeBanner() override;
  void SetAdEventListener(WebViewAdClass adClass, WebViewAdEventListener listener) override;
  void ShowBanner(const std::string& bannerId, const std::string& hostPagePath, const std::string& contents) override;
  void HideBanner() override;
  void UnloadBanner() override;
  void ShowInterstitial(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;
  void ShowRewarded(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;
  void ShowMoreGames(const std::string& adId, const std::string& hostPagePath, const std::string& contents) override;

  // Calls the class's listener as the library would; nothing without one.
  void Raise(WebViewAdClass adClass, const std::string& adId, const std::string& eventId, const std::string& data = {});
  // The method names of the calls, in order.
  std::vector<std::string> Methods() const;
  // The last call of the method; none when there was none.
  const Call* Last(const std::string& method) const;

  std::vector<Call> Calls;
  // When set, every show throws this text.
  std::string FailWith;

 private:
  WebViewAdEvents events{nullptr};
};

}  // namespace Tavrin

#include "sdk/cross_promo/platform.h"

#include <memory>
#include <stdexcept>
#include <utility>

namespace Ombrel::CrossPromo {

namespace {

CrossPromoPlatform& Shared() {
  static CrossPromoPlatform platform;
  return platform;
}

// Without a loop a wait passes at once and moves this clock on, so that a retry window still ends.
double unloopedTime = 0;

// The loop may die before the module lets go of it, as at the end of a run.
Tavrin::LifetimeWatch loopAlive;

// Counts the libraries that WebViewAds() has answered with; none is 0.
std::uint64_t webViewAdsGeneration = 1;

// The loop, while it lives.
Tavrin::FrameLoop* LiveLoop() {
  return Shared().Loop && loopAlive.IsAlive() ? Shared().Loop : nullptr;
}

}  // namespace

void UseCrossPromoPlatform(CrossPromoPlatform platform) {
  Shared() = std::move(platform);
  loopAlive = Shared().Loop ? Shared().Loop->Watch() : Tavrin::LifetimeWatch();
  ++webViewAdsGeneration;
}

const CrossPromoPlatform& CurrentCrossPromoPlatform() {
  return Shared();
}

Tavrin::Task<Tavrin::HttpResponse> SendThroughPlatform(Tavrin::HttpRequest request) {
  Tavrin::IHttpClient* client = Shared().Http;
  if (!client) {
    co_return Tavrin::HttpResponse{.Failure = "There is no HTTP client",
                                   .FailureKind = Tavrin::HttpFailureKind::NoConnection};
  }
  co_return co_await client->Send(std::move(request));
}

const Tavrin::IPackageManager& Packages() {
  static const Tavrin::DesktopPackageManager desktop;
  return Shared().Packages ? *Shared().Packages : desktop;
}

Tavrin::IWebViewAds& WebViewAds() {
  if (Shared().WebViewAds) {
    return *Shared().WebViewAds;
  }
  // One for the process, since its listeners are set once.
  static Tavrin::DesktopWebViewAds desktop(nullptr);
  static std::unique_ptr<Tavrin::DesktopWebViewAds> looped;
  static Tavrin::FrameLoop* loopedOn = nullptr;
  auto* loop = LiveLoop();
  if (!loop) {
    return desktop;
  }
  if (loopedOn != loop) {
    looped = std::make_unique<Tavrin::DesktopWebViewAds>(loop);
    loopedOn = loop;
    ++webViewAdsGeneration;
  }
  return *looped;
}

std::uint64_t WebViewAdsGeneration() {
  return webViewAdsGeneration;
}

Tavrin::IAppStore& AppStore() {
  if (Shared().Store) {
    return *Shared().Store;
  }
  static std::unique_ptr<Tavrin::DesktopAppStore> desktop;
  static Tavrin::ILinkOpener* openedBy = nullptr;
  if (!desktop || openedBy != Shared().Links) {
    desktop = std::make_unique<Tavrin::DesktopAppStore>(Shared().Links);
    openedBy = Shared().Links;
  }
  return *desktop;
}

Tavrin::IVideoPlayers& VideoPlayers() {
  static Tavrin::DesktopVideoPlayers desktop;
  return Shared().VideoPlayers ? *Shared().VideoPlayers : desktop;
}

void OpenUrl(const std::string& url) {
  if (!Tavrin::IsOpenableLink(url)) {
    throw std::invalid_argument("Only http and https links are opened: " + url);
  }
  if (!Shared().Links || !Shared().Links->Open(url)) {
    throw std::runtime_error("Could not open " + url);
  }
}

ScreenSize CurrentScreenSize() {
  return Shared().Screen ? Shared().Screen() : ScreenSize{};
}

double RealTimeNow() {
  const auto* loop = LiveLoop();
  return loop ? loop->Time().RealTime : unloopedTime;
}

Tavrin::Task<> WaitRealtime(double seconds) {
  if (auto* loop = LiveLoop()) {
    return loop->Delay(Tavrin::TimeSpan::FromSeconds(seconds), Tavrin::TimeKind::Real);
  }
  if (Shared().Loop) {
    const Tavrin::TaskSource<> ended;
    ended.Cancel();
    return ended.GetTask();
  }
  unloopedTime += seconds;
  return Tavrin::CompletedTask();
}

}  // namespace Ombrel::CrossPromo

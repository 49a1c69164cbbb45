// What the cross-promotion module takes from the device, shared by all its parts for the process: the one HTTP client,
// the frame loop whose real time its waits and stopwatches run on, the package manager, the network's reachability,
// and the values that a queue query carries.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "engine/scene/frame_loop.h"
#include "platform/links.h"
#include "platform/net/http_client.h"
#include "platform/net/reachability.h"
#include "platform/packages.h"
#include "platform/services/app_store.h"
#include "platform/services/web_view_ads.h"
#include "platform/video_player.h"

namespace Ombrel::CrossPromo {

struct ScreenSize {
  int Width = 1920;
  int Height = 1080;
};

struct CrossPromoPlatform {
  Tavrin::IHttpClient* Http = nullptr;
  Tavrin::FrameLoop* Loop = nullptr;
  // The desktop's when none.
  const Tavrin::IPackageManager* Packages = nullptr;
  const Tavrin::INetworkReachability* Reachability = nullptr;
  // Two upper-case letters of ISO 3166; empty when the system does not say.
  std::string Region;
  std::string DeviceModel;
  std::string OperatingSystem;
  // The window's pixels; 1920 x 1080 without a window.
  std::function<ScreenSize()> Screen;
  // How long one request of the module may take before it counts as timed out.
  std::chrono::milliseconds RequestTimeout{30000};
  // The publisher's web-view library, its store calls and the video player; the desktop's when none.
  Tavrin::IWebViewAds* WebViewAds = nullptr;
  Tavrin::IAppStore* Store = nullptr;
  Tavrin::IVideoPlayers* VideoPlayers = nullptr;
  // Opens web pages; without it none opens.
  Tavrin::ILinkOpener* Links = nullptr;
};

// Null fields answer as the desktop does.
void UseCrossPromoPlatform(CrossPromoPlatform platform);
const CrossPromoPlatform& CurrentCrossPromoPlatform();

// Sends through the module's HTTP client; without one, the answer is a failure to connect.
Tavrin::Task<Tavrin::HttpResponse> SendThroughPlatform(Tavrin::HttpRequest request);

const Tavrin::IPackageManager& Packages();
Tavrin::IWebViewAds& WebViewAds();
// Changes whenever WebViewAds() may answer with another library, even one that took the last one's address: what was
// given to a library once (its listeners, its banner) is given again when this has changed.
std::uint64_t WebViewAdsGeneration();
Tavrin::IAppStore& AppStore();
Tavrin::IVideoPlayers& VideoPlayers();
// The platform's open-URL call for links that servers gave: only http and https pages open, and a refused link
// throws, as a failing native call does.
void OpenUrl(const std::string& url);
ScreenSize CurrentScreenSize();
// Seconds of the frame loop's real time; without a loop, the waits made so far.
double RealTimeNow();
// A wait on the frame loop's real time; done at once without a loop, and cancelled once the loop has died.
Tavrin::Task<> WaitRealtime(double seconds);

}  // namespace Ombrel::CrossPromo

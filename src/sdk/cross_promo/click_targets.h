// What a tap on a cross-promotion ad does: the click targets send the ad's click-tracking links, following their
// redirects by hand until a store link turns up, and open one destination: a direct link, the promoted app's store
// page, a web page, or the app itself. The service runs them from the highest priority down until one handles the
// click; the Android target goes first, the web target is its fallback. Only http and https pages that a server named
// are opened.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/async/event.h"
#include "sdk/cross_promo/interfaces.h"
#include "sdk/cross_promo/network_handler.h"

namespace Ombrel::CrossPromo {

class ClickTarget : public IClickTarget {
 public:
  // A redirect chain longer than this counts as failed tracking.
  static constexpr int MaximumRedirects = 10;

  // Raised by every target for each click it runs, with the clicked ad.
  static Tavrin::Event<std::shared_ptr<DisplayedAdInfo>>& Click();

  std::int32_t Priority() const override { return 0; }
  void Initialize() override {}
  void Deinitialize() override {}
  Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) override;
  Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo, std::string appId,
                                  std::vector<std::string> trackingEndpoints) override;

  // Requests one tracking link and follows its redirects: the store link reached, or none.
  Tavrin::Task<std::optional<std::string>> HandleRedirectClickEvent(std::string url);
  virtual bool MatchStoreUrl(std::string_view url) const = 0;

  const CachedRequests& Cached() const { return *cachedRequests; }

 protected:
  // Replays the links whose sending failed, one after another, on the frame host.
  void FireCachedRequests();

 private:
  Tavrin::Task<std::optional<std::string>> Follow(std::string url, int hops);

  std::shared_ptr<CachedRequests> cachedRequests = std::make_shared<CachedRequests>();
  std::shared_ptr<bool> isCacheRunning = std::make_shared<bool>(false);
};

class ClickTargetWeb final : public ClickTarget {
 public:
  std::int32_t Priority() const override { return 99; }
  Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) override;
  using ClickTarget::ExecuteClick;
  bool MatchStoreUrl(std::string_view) const override { return false; }
};

class ClickTargetAndroid final : public ClickTarget {
 public:
  std::int32_t Priority() const override { return 100; }
  Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo) override;
  Tavrin::Task<bool> ExecuteClick(AdUnit unit, std::shared_ptr<DisplayedAdInfo> adInfo, std::string appId,
                                  std::vector<std::string> trackingEndpoints) override;
  // A Google Play store page.
  bool MatchStoreUrl(std::string_view url) const override;

 private:
  Tavrin::Task<bool> Run(std::shared_ptr<DisplayedAdInfo> adInfo);
  Tavrin::Task<bool> RunSplit(std::shared_ptr<DisplayedAdInfo> adInfo, std::string appId,
                              std::vector<std::string> trackingEndpoints);
};

// Store pages through the publisher's library.
namespace AndroidStore {

void OpenStore(const DisplayedAdInfo& adInfo);
void OpenStore(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource);
// A deep link into the store app of `vendorBundleId`.
void OpenStore(const std::string& vendorBundleId, const std::string& deeplink, bool overlayMode);
void OpenAppDirectly(const std::string& bundleId);
// A vendor outside Google Play, Amazon and Samsung is an argument error.
std::string GetStoreLink(const std::string& bundleId, const std::string& vendorBundleId, const std::string& utmSource);

}  // namespace AndroidStore

// The HTTP status as its name ("OK", "NotFound"), or the bare number for one without a name.
std::string HttpStatusName(int status);

}  // namespace Ombrel::CrossPromo

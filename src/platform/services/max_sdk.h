// The ad mediation SDK, as the library's ad providers call it: its calls by ad unit id, and its callbacks, which come
// on the main thread. The desktop's starts at once and fails every load at once, so no ad is ever ready; the
// recording one keeps the calls and plays fills, shows, rewards and revenue when a test says.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <boost/describe/enum.hpp>

#include "base/async/event.h"

namespace Tavrin {

// What the SDK tells of an ad.
struct MaxAdInfo {
  std::string AdUnitIdentifier;
  std::string AdFormat;
  std::string NetworkName;
  std::string Placement;
  std::string CreativeIdentifier;
  double Revenue = 0;
};

enum class MaxErrorCode : std::int32_t {
  Unspecified = -1,
  NoFill = 204,
  AdLoadFailed = -5001,
  AdDisplayFailed = -4205,
  NetworkError = -1000,
  NetworkTimeout = -1001,
  NoNetwork = -1009,
  FullscreenAdAlreadyShowing = -23,
  FullscreenAdNotReady = -24
};
BOOST_DESCRIBE_ENUM(MaxErrorCode, Unspecified, NoFill, AdLoadFailed, AdDisplayFailed, NetworkError, NetworkTimeout,
                    NoNetwork, FullscreenAdAlreadyShowing, FullscreenAdNotReady)

std::string_view MaxErrorCodeName(MaxErrorCode code);

struct MaxErrorInfo {
  MaxErrorCode Code = MaxErrorCode::Unspecified;
  std::string Message;
  std::string AdLoadFailureInfo;
  std::string MediatedNetworkErrorMessage;

  // The SDK's own text of the error.
  std::string ToString() const;
};

struct MaxReward {
  std::string Label;
  std::int32_t Amount = 0;
};

struct MaxSdkConfiguration {
  bool IsSuccessfullyInitialized = false;
  std::string CountryCode;
};

// The callbacks of one ad format.
struct MaxAdCallbacks {
  Event<const std::string&, const MaxAdInfo&> OnAdLoadedEvent;
  Event<const std::string&, const MaxErrorInfo&> OnAdLoadFailedEvent;
  Event<const std::string&, const MaxAdInfo&> OnAdDisplayedEvent;
  Event<const std::string&, const MaxErrorInfo&, const MaxAdInfo&> OnAdDisplayFailedEvent;
  Event<const std::string&, const MaxAdInfo&> OnAdClickedEvent;
  Event<const std::string&, const MaxAdInfo&> OnAdHiddenEvent;
  Event<const std::string&, const MaxAdInfo&> OnAdRevenuePaidEvent;
  // Rewarded ads only.
  Event<const std::string&, const MaxReward&, const MaxAdInfo&> OnAdReceivedRewardEvent;
};

struct MaxSdkCallbacks {
  Event<const MaxSdkConfiguration&> OnSdkInitializedEvent;
  MaxAdCallbacks Interstitial;
  MaxAdCallbacks Rewarded;
  MaxAdCallbacks AppOpen;
  MaxAdCallbacks Banner;
};

enum class MaxBannerPosition { TopCenter, BottomCenter };

enum class MaxAdKind { Interstitial, Rewarded, AppOpen, Banner };
BOOST_DESCRIBE_ENUM(MaxAdKind, Interstitial, Rewarded, AppOpen, Banner)

class IMaxSdk {
 public:
  virtual ~IMaxSdk() = default;

  MaxSdkCallbacks Callbacks;

  virtual void SetSdkKey(std::string key) = 0;
  virtual void SetVerboseLogging(bool enabled) = 0;
  virtual void SetExtraParameter(std::string key, std::string value) = 0;
  virtual void InitializeSdk() = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ShowMediationDebugger() = 0;
  virtual void SetUserId(std::string userId) = 0;
  virtual void SetHasUserConsent(bool granted) = 0;
  virtual void SetDoNotSell(bool doNotSell) = 0;

  // The full-screen kinds: interstitial, rewarded and app-open.
  virtual void Load(MaxAdKind kind, const std::string& adUnitId) = 0;
  virtual bool IsReady(MaxAdKind kind, const std::string& adUnitId) const = 0;
  virtual void Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement,
                    const std::string& customData) = 0;

  virtual void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) = 0;
  virtual void ShowBanner(const std::string& adUnitId) = 0;
  virtual void HideBanner(const std::string& adUnitId) = 0;
  virtual void DestroyBanner(const std::string& adUnitId) = 0;

  MaxAdCallbacks& CallbacksOf(MaxAdKind kind);
};

// No mediation on the desktop: the SDK reports itself started at once, and every load, banners' included, fails at
// once for want of a fill, so no ad is ever ready.
class DesktopMaxSdk final : public IMaxSdk {
 public:
  void SetSdkKey(std::string) override {}
  void SetVerboseLogging(bool) override {}
  void SetExtraParameter(std::string, std::string) override {}
  void InitializeSdk() override;
  bool IsInitialized() const override { return initialized; }
  void ShowMediationDebugger() override {}
  void SetUserId(std::string) override {}
  void SetHasUserConsent(bool) override {}
  void SetDoNotSell(bool) override {}
  void Load(MaxAdKind kind, const std::string& adUnitId) override;
  bool IsReady(MaxAdKind, const std::string&) const override { return false; }
  void Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement,
            const std::string& customData) override;
  void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
  void ShowBanner(const std::string&) override {}
  void HideBanner(const std::string&) override {}
  void DestroyBanner(const std::string&) override {}

  static MaxErrorInfo NoFillError();

 private:
  bool initialized = false;
};

// Keeps every call as a line of text, and reports what a test plays: a fill, a failed load, a whole show with or
// without its reward, a click, revenue. Started only when `InitializeSdk` is called and the test reports it.
class RecordingMaxSdk final : public IMaxSdk {
 public:
  void SetSdkKey(std::string key) override { Calls.push_back("SetSdkKey(" + key + ")"); }
  void SetVerboseLogging(bool enabled) override { Calls.push_back(Flag("SetVerboseLogging", enabled)); }
  void SetExtraParameter(std::string key, std::string value) override {
    Calls.push_back("SetExtraParameter(" + key + ", " + value + ")");
  }
  void InitializeSdk() override {
    Calls.emplace_back("InitializeSdk");
    initialized = true;
  }
  bool IsInitialized() const override { return initialized; }
  void ShowMediationDebugger() override { Calls.emplace_back("ShowMediationDebugger"); }
  void SetUserId(std::string userId) override { Calls.push_back("SetUserId(" + userId + ")"); }
  void SetHasUserConsent(bool granted) override { Calls.push_back(Flag("SetHasUserConsent", granted)); }
  void SetDoNotSell(bool doNotSell) override { Calls.push_back(Flag("SetDoNotSell", doNotSell)); }
  void Load(MaxAdKind kind, const std::string& adUnitId) override;
  bool IsReady(MaxAdKind kind, const std::string& adUnitId) const override;
  void Show(MaxAdKind kind, const std::string& adUnitId, const std::string& placement,
            const std::string& customData) override;
  void CreateBanner(const std::string& adUnitId, MaxBannerPosition position) override;
  void ShowBanner(const std::string& adUnitId) override { Calls.push_back("ShowBanner(" + adUnitId + ")"); }
  void HideBanner(const std::string& adUnitId) override { Calls.push_back("HideBanner(" + adUnitId + ")"); }
  void DestroyBanner(const std::string& adUnitId) override { Calls.push_back("DestroyBanner(" + adUnitId + ")"); }

  // The SDK's report that it has started.
  void ReportInitialized();
  // A load of that unit filled, with that revenue; the ad is ready until it is shown.
  void PlayFill(MaxAdKind kind, const std::string& adUnitId, double revenue = 0.01,
                std::string network = "TestNetwork");
  void PlayNoFill(MaxAdKind kind, const std::string& adUnitId);
  // A show that displays, pays its revenue, rewards when asked (rewarded ads) and closes.
  void PlayWholeShow(MaxAdKind kind, const std::string& adUnitId, bool rewarded);
  void PlayDisplayFailed(MaxAdKind kind, const std::string& adUnitId);
  void PlayClick(MaxAdKind kind, const std::string& adUnitId);
  void PlayRevenue(MaxAdKind kind, const std::string& adUnitId, double revenue);

  MaxAdInfo InfoOf(const std::string& adUnitId) const;

  std::vector<std::string> Calls;

 private:
  static std::string Flag(std::string_view call, bool value) {
    return std::string(call) + (value ? "(true)" : "(false)");
  }

  bool initialized = false;
  std::map<std::pair<MaxAdKind, std::string>, MaxAdInfo> ready;
  std::map<std::string, MaxAdInfo> shown;
};

std::string_view MaxAdKindName(MaxAdKind kind);

}  // namespace Tavrin

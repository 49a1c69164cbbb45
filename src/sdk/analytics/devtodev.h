// The game's one connection to the second analytics vendor. It starts the vendor's SDK for the signed-in player on the
// next frame, holds custom events back until the SDK has started and named the player, passes payments, progression,
// the tutorial, levels, ad impressions and user-card values through, and reports the vendor's id of the player to the
// game server once a run. It reads no consent: the analytics service holds events back until there is one.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "platform/services/devtodev_platform.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"

namespace Kestro {

enum class DTDLogLevel : std::int32_t { Unknown = 0, No = 1, Error = 2, Warning = 3, Info = 4, Debug = 5 };
BOOST_DESCRIBE_ENUM(DTDLogLevel, Unknown, No, Error, Warning, Info, Debug)

enum class DTDPlatform : std::int32_t { Android = 0, IOS = 1, MacOS = 2, WindowsStandalone = 3, UWP = 4 };
BOOST_DESCRIBE_ENUM(DTDPlatform, Android, IOS, MacOS, WindowsStandalone, UWP)

struct DTDCredentials {
  DTDPlatform platform = DTDPlatform::Android;
  // The vendor's key of the application: a setting, never built in.
  std::string key;
};
BOOST_DESCRIBE_STRUCT(DTDCredentials, (), (platform, key))

// The SDK's template: its log level and the keys of each platform.
struct DevToDevConfigNode final : Ombrel::ConfigNodeOf<DevToDevConfigNode> {
  static constexpr std::string_view ConfigKey = "devToDev";

  DTDLogLevel logLevel = DTDLogLevel::No;
  std::vector<DTDCredentials> credentials;
};
BOOST_DESCRIBE_STRUCT(DevToDevConfigNode, (), (logLevel, credentials))

// Owns the SDK's credentials, starts it with the experiments' keys and their defaults, and tells when the remote
// configuration has been applied.
class CustomDevToDevSDK {
 public:
  static const std::vector<std::string> ABTEST_LIST_KEY;

  CustomDevToDevSDK(Tavrin::IDevToDevPlatform& platform, std::shared_ptr<const DevToDevConfigNode> node,
                    std::string applicationVersion);

  // The experiments' keys that are not interstitial triggers.
  static std::vector<std::string> GetOnlyABTestInterstitialTriggers();

  void Initialize(const std::string& userId);

  Tavrin::Event<> OnConfigChanged;

 private:
  void OnReceived(Tavrin::DevToDevReceiveResult result);
  void OnPrepareToChange();
  void OnChanged(Tavrin::DevToDevChangeResult result, const std::string& error);

  Tavrin::IDevToDevPlatform& platform;
  std::shared_ptr<const DevToDevConfigNode> node;
  std::string applicationVersion;
};

class DevToDevAnalyticsService final : public Ombrel::CoreService, public IAnalyticsSink {
 public:
  static constexpr std::string_view SDK_PREFAB_RESOURCE_PATH = "DevToDevSDK";
  static constexpr std::string_view ClassName = "Tavrin.KsAnalyticsGroup.Client.DevToDevAnalyticsService";

  // `reportId` takes the vendor's id of the player to the game server, without waiting for its answer.
  DevToDevAnalyticsService(Tavrin::IDevToDevPlatform& platform, std::string applicationVersion,
                           std::function<void(std::int64_t)> reportId);

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  bool IsConfigInitialized() const { return configInitialized; }
  bool IsSDKInitialized() const { return sdkInitialized; }
  // The applied remote configuration's value of an experiment's key.
  std::optional<std::string> RemoteConfigValue(std::string_view key) const { return platform.RemoteConfigValue(key); }

  // Stores the player's id and starts the SDK on the next frame.
  void InitializeSDK(std::string userId);
  void LogEvent(std::string eventName, std::optional<AnalyticsParameters> parameters);
  void SetUserProperty(std::string_view key, const AnalyticsValue& value);
  void StartTutorial() { platform.Tutorial(-1); }
  void UpdateTutorial(std::int32_t step) { platform.Tutorial(step); }
  void FinishTutorial() { platform.Tutorial(-2); }
  void FacebookConnect() { platform.SocialNetworkConnect("Facebook"); }
  void TryDequeueEvents();

  // As the analytics service's vendor.
  void LogEvent(std::string_view name, const AnalyticsParameters& parameters) override;
  void SetUserId(std::string_view userId) override { InitializeSDK(std::string(userId)); }
  void RealCurrencyPayment(const std::string& orderId, double price, const std::string& productId,
                           const std::string& currencyCode) override;
  void StartProgressionEvent(const std::string& name, std::int32_t difficulty, const std::string& source) override;
  void EndProgressionEvent(const std::string& name, bool successful, std::int32_t duration, const Amounts& spent,
                           const Amounts& earned) override;
  void VirtualCurrencyPayment(const std::string& id, const std::string& type, std::int32_t amount,
                              const Resources& resources) override;
  void AdImpression(const std::string& network, double revenue, const std::string& placement,
                    const std::string& unit) override;
  void SetTrackingAvailability(bool available) override { platform.SetTrackingAvailability(available); }
  void LevelUp(std::int32_t level) override { platform.LevelUp(level); }
  void Tutorial(std::int32_t step) override { platform.Tutorial(step); }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  struct EnqueuedLogEvent {
    std::string EventName;
    std::optional<AnalyticsParameters> EventParams;
  };

  void InitializeSDKOnMainThread();
  void OnSDKInitializationComplete();
  void OnIdentifiersSet(std::int64_t id);
  void SendQueue();
  void LogEventInternal(const EnqueuedLogEvent& event);

  Tavrin::IDevToDevPlatform& platform;
  std::string applicationVersion;
  std::function<void(std::int64_t)> reportId;
  bool configInitialized = false;
  bool sdkInitialized = false;
  bool isDevToDevIdInitialized = false;
  std::int64_t devToDevId = 0;
  std::string userID;
  std::unique_ptr<CustomDevToDevSDK> cachedDevToDevSDK;
  std::vector<EnqueuedLogEvent> enqueuedLogEvents;
  Tavrin::Subscription nextFrame;
  Tavrin::Subscription configChanged;
};

}  // namespace Kestro

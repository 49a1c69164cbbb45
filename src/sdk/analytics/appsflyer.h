// The library's install attribution over the attribution back end: it starts the back end from its configuration,
// starts attribution only once the privacy consents have been asked, republishes the install's conversion data and
// deep links, and forwards events, purchases, ad revenue and additional data. Attribution starts at most once a run,
// however many instances come and go: that flag, the listener and the received data are kept for the process.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <boost/describe.hpp>

#include "platform/services/attribution_platform.h"
#include "sdk/analytics/attribution.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

enum class Store : std::int32_t {
  invalid = 0,
  ios = 1,
  google_play = 2,
  amazon = 3,
  samsung = 4,
  huawei = 5,
  xiaomi = 6,
  steam = 7,
  azerion = 8,
  epic_android = 9,
  one_store = 10,
  nintendo = 11,
  windows = 12,
  webgl = 13,
  bemobi = 14,
  now_gg = 15,
  epic = 16,
  crazy_games = 17
};
BOOST_DESCRIBE_ENUM(Store, invalid, ios, google_play, amazon, samsung, huawei, xiaomi, steam, azerion, epic_android,
                    one_store, nintendo, windows, webgl, bemobi, now_gg, epic, crazy_games)

struct AppsFlyerConfigNode final : ConfigNodeOf<AppsFlyerConfigNode> {
  static constexpr std::string_view ConfigKey = "appsFlyer";
  static constexpr std::string_view DefaultNodeFileName = "AppsFlyer Config Node";

  // The back end's key of the publisher's account: a setting, never built in.
  std::string devKey;
  bool startAutomatically = true;
  bool startRequiresCustomUserId = false;
  bool usePurchaseConnector = true;
  bool userInviteAttribution = false;
  // Four characters when user-invite attribution is on.
  std::string oneLinkId;
  bool debugMode = false;
  bool purchaseConnectorSandbox = false;
  Store storeVariant = Store::invalid;

  bool IsValid() const override;
};
BOOST_DESCRIBE_STRUCT(AppsFlyerConfigNode, (),
                      (devKey, startAutomatically, startRequiresCustomUserId, usePurchaseConnector,
                       userInviteAttribution, oneLinkId, debugMode, purchaseConnectorSandbox, storeVariant))

// The operating system that decides whether the purchase connector logs purchases itself.
enum class AttributionSystem { Android, Ios };

class AppsFlyerService final : public CoreService, public IAttributionService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Attribution.AppsFlyerService";

  // The back end outlives the service. The store's identifier of the game is the application metadata's.
  AppsFlyerService(Tavrin::IAttributionPlatform& platform, AttributionSystem system = AttributionSystem::Android);

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  ConversionStatus ConversionDataStatus() const override { return conversionDataStatus; }
  bool IsAttributionProviderStarted() const override { return isAttributionProviderStarted; }
  std::string UniqueDeviceId() const override { return platform.DeviceId(); }
  std::optional<Tavrin::JsonObject> ConversionData() const override;
  DeepLinkStatus DeepLinkDataStatus() const override { return deepLinkDataStatus; }
  std::optional<Tavrin::JsonObject> DeepLinkData() const override;

  void StartAttributionProvider() override;
  void SetCustomUserId(std::string customUserId) override;
  void SendEvent(std::string eventName, std::optional<AttributionParameters> parameters = std::nullopt) override;
  void TrackPurchase(double revenue, std::string currency, std::string contentId) override;
  void LogAdRevenue(std::string monetizationNetwork, AdRevenueMediation mediation, double revenue,
                    std::string revenueCurrency, AttributionParameters revenueParameters) override;
  void SetAdditionalData(AttributionParameters additionalData) override;

  // The process's attribution starts afresh: for tests, which play several runs in one process.
  static void ForgetProcessState();

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void EnsureListener();
  void SetUpPurchaseConnector();
  bool HasRequiredConsents() const;
  void OnConsentChanged();
  void OnConversionDataSuccess(const std::string& conversionData);
  void OnConversionDataFail(const std::string& error);
  void OnDeepLink(const Tavrin::DeepLinkResult& result);

  Tavrin::IAttributionPlatform& platform;
  AttributionSystem system;
  bool hasCustomUserId = false;
  std::shared_ptr<AppsFlyerConfigNode> configNode;
  ConversionStatus conversionDataStatus = ConversionStatus::Unspecified;
  bool isAttributionProviderStarted = false;
  DeepLinkStatus deepLinkDataStatus = DeepLinkStatus::Unspecified;
  Tavrin::Subscription consentChanged;
  bool waitingForConsent = false;
  // Whether this instance is the one the back end's listeners lead to.
  bool listening = false;
};

}  // namespace Ombrel

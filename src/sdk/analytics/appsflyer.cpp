/*
 * Connects the attribution interface to the back end in both directions. OnInitialize hooks up the
 * callbacks, initializes the back end and, if the configuration allows, starts attribution;
 * otherwise the start comes from a direct call, from SetCustomUserId or from a consent change, all
 * through StartAttributionProvider. Conversion data and deep links come back through a hop to the
 * main thread to the instance held in Process(), which records status and data before it raises
 * its event. Outgoing events, purchases and ad revenue are converted to the back end's JSON form
 * and passed on without waiting for the start.
 */
#include "sdk/analytics/appsflyer.h"

#include <fmt/format.h>

#include "base/json/json.h"
#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/metadata.h"
#include "sdk/core/threads.h"

namespace Ombrel {

namespace {

constexpr std::string_view ServiceName = "AppsFlyerService";

// What the back end's callbacks reach, for the whole process: the instance that listens now, the data received and
// whether attribution has started.
struct ProcessState {
  AppsFlyerService* listener = nullptr;
  bool listenerCreated = false;
  // Stays empty until a conversion payload has parsed; a later instance can then read what an
  // earlier one received.
  std::optional<Tavrin::JsonObject> conversionData;
  std::optional<Tavrin::JsonObject> deepLinkData;
  bool started = false;
};

// Built on first use. The conversion and deep-link callbacks read it only after their hop to the
// main thread, so they see the listener of that moment, not the one at the time of the callback.
ProcessState& Process() {
  static ProcessState state;
  return state;
}

// Absent parameters and an empty map both give an empty object. Every value stays a JSON string,
// even one that looks like a number.
Tavrin::JsonObject ToJson(const std::optional<AttributionParameters>& parameters) {
  Tavrin::JsonObject json;
  if (parameters) {
    for (const auto& [key, value] : *parameters) {
      json[key] = value;
    }
  }
  return json;
}

// fmt's plain "{}" ignores the locale and writes the shortest text that reads back as the same
// double: 4.99 is "4.99" on a device that uses decimal commas too.
std::string InvariantNumber(double value) {
  return fmt::format("{}", value);
}

}  // namespace

// The link ID matters only with user-invite attribution on; with it off, any ID passes. The size
// counts bytes, so "abcd" passes and "abc" fails.
bool AppsFlyerConfigNode::IsValid() const {
  if (!userInviteAttribution) {
    return true;
  }
  if (oneLinkId.empty()) {
    Log::WarningFormat("{0} :: {1} :: one link ID is empty.", "AppsFlyerConfigNode", "IsValid");
    return false;
  }
  if (oneLinkId.size() != 4) {
    Log::WarningFormat("{0} :: {1} :: one link ID didn't contain the correct format, and should have 4 characters.",
                       "AppsFlyerConfigNode", "IsValid");
    return false;
  }
  return true;
}

AppsFlyerService::AppsFlyerService(Tavrin::IAttributionPlatform& backEnd, AttributionSystem operatingSystem)
    : platform(backEnd), system(operatingSystem) {}

// Clears listenerCreated as well, so the next instance registers its callbacks again. Until then
// the listener is null and arriving data is dropped.
void AppsFlyerService::ForgetProcessState() {
  Process() = ProcessState{};
}

std::optional<Tavrin::JsonObject> AppsFlyerService::ConversionData() const {
  return Process().conversionData;
}

std::optional<Tavrin::JsonObject> AppsFlyerService::DeepLinkData() const {
  return Process().deepLinkData;
}

// The order matters: the listener is in place before the back end is initialized, and the start
// comes last, once deep links, debug mode, TCF collection and the purchase connector are set up.
void AppsFlyerService::OnInitialize() {
  configNode = Core::Config()->GetConfigNode<AppsFlyerConfigNode>();
  EnsureListener();
  const auto metadata = Core::GetService<IApplicationMetadataService>();
  // The metadata service is optional; without it the back end gets an empty store identifier.
  platform.Initialize(configNode->devKey, metadata ? metadata->StoreApplicationIdentifier() : std::string());
  // Captures no instance: the handler looks the listener up when it runs on the main thread, so a
  // result that arrives after OnDeinitialize goes to the successor or nowhere.
  platform.SubscribeForDeepLink([](Tavrin::DeepLinkResult result) {
    ThreadUtility::ExecuteOnMainThread([result = std::move(result)] {
      if (AppsFlyerService* service = Process().listener) {
        service->OnDeepLink(result);
      }
    });
  });
  platform.SetIsDebug(configNode->debugMode);
  platform.EnableTcfDataCollection(true);
  SetUpPurchaseConnector();
  // When a custom user ID is required, the start is left to SetCustomUserId.
  if (configNode->startAutomatically && !configNode->startRequiresCustomUserId) {
    StartAttributionProvider();
  }
}

void AppsFlyerService::OnDeinitialize() {
  // A newer instance may already have taken over as listener; clearing the pointer unconditionally
  // would cut that one off.
  if (Process().listener == this) {
    Process().listener = nullptr;
  }
  listening = false;
  // The subscription's handler holds this instance, so it must not outlive the service's active
  // time. Clearing the flag with it lets a later start subscribe again.
  consentChanged.Reset();
  waitingForConsent = false;
}

void AppsFlyerService::EnsureListener() {
  // The back end's listener is made once a process; each new instance takes its events over.
  ProcessState& state = Process();
  if (!state.listenerCreated) {
    state.listenerCreated = true;
    // These handlers stay registered for the rest of the process, so they must not capture the
    // instance that happens to register them.
    platform.SetConversionListeners(
        [](std::string data) {
          ThreadUtility::ExecuteOnMainThread([data = std::move(data)] {
            if (AppsFlyerService* service = Process().listener) {
              service->OnConversionDataSuccess(data);
            }
          });
        },
        [](std::string error) {
          ThreadUtility::ExecuteOnMainThread([error = std::move(error)] {
            if (AppsFlyerService* service = Process().listener) {
              service->OnConversionDataFail(error);
            }
          });
        });
    // The purchase connector's validations are only logged.
    platform.SetPurchaseValidationListeners(
        [](std::string info) {
          Log::InfoFormat("{0} :: {1} :: {2}", "AppsFlyerListener", "didReceivePurchaseRevenueValidationInfo", info);
        },
        [](std::string error) {
          Log::InfoFormat("{0} :: {1} :: {2}", "AppsFlyerListener", "didReceivePurchaseRevenueError", error);
        });
  }
  // Outside the block above on purpose of the rule it keeps: the latest instance to initialize is
  // the one that receives events.
  state.listener = this;
  listening = true;
}

// The connector needs both the configuration switch and a billing library. TrackPurchase reads the
// same switch to decide whether it must send the purchase itself.
void AppsFlyerService::SetUpPurchaseConnector() {
  if (!configNode->usePurchaseConnector) {
    Log::WarningFormat(
        "{0} :: {1} :: Purchase Connector will not be initialized, because Purchase Connector is turned off in "
        "Config Node.",
        ServiceName, "InitAppsFlyerPurchaseConnector");
    return;
  }
  if (!platform.HasBillingLibrary()) {
    Log::InfoFormat(
        "{0} :: {1} :: BillingClientStateListener Not Exist, tracking In App Purchases will not be possible.",
        ServiceName, "InitAppsFlyerPurchaseConnector");
    return;
  }
  platform.StartPurchaseConnector(configNode->purchaseConnectorSandbox);
}

// Asks whether the user has answered, not whether the answer was yes: every status but Unknown
// lets attribution start, and Unavailable adds a warning. An empty consent list counts as Unknown.
bool AppsFlyerService::HasRequiredConsents() const {
  const auto consent = Core::GetService<IConsentService>();
  // Without a consent service nobody can have been asked.
  if (!consent || !consent->DidAskForConsent(ConsentType::All)) {
    return false;
  }
  const std::vector<Consent> consents = consent->GetConsents(ConsentType::AdvertisingIdentifier);
  const ConsentStatus status = consents.empty() ? ConsentStatus::Unknown : consents.front().Status;
  if (status == ConsentStatus::Unknown) {
    return false;
  }
  if (status == ConsentStatus::Unavailable) {
    Log::WarningFormat(
        "{0} :: {1} :: Advertising ID Consent Status Unavailable. Check Consent Service configuration AppsFlyer "
        "required Advertising Id consent for proper working.",
        ServiceName, "HasRequiredConsents");
  }
  return true;
}

// Can be called repeatedly. Before the consents are there it only arranges a retry; after the
// first start in the process it returns at once.
void AppsFlyerService::StartAttributionProvider() {
  ProcessState& state = Process();
  if (state.started) {
    return;
  }
  if (!HasRequiredConsents()) {
    // The flag keeps repeated calls from subscribing again. Without a consent service there is
    // nothing to wait on, so a later call has to try again.
    if (const auto consent = Core::GetService<IConsentService>(); consent && !waitingForConsent) {
      waitingForConsent = true;
      consentChanged = consent->ConsentChanged.Subscribe([this](ConsentType) { OnConsentChanged(); });
    }
    return;
  }
  Log::InfoFormat("{0} :: {1}", ServiceName, "StartAttributionProvider");
  // Set before any call goes out, so a nested call made during the start returns at the top.
  state.started = true;
  // The Firebase instance ID stands in only when no custom ID was set and none is required;
  // otherwise it would overwrite the caller's ID. An empty instance ID is not passed on.
  if (!hasCustomUserId && !configNode->startRequiresCustomUserId) {
    if (const auto firebase = Core::GetService<IFirebaseService>()) {
      if (const std::string instance = firebase->AppInstanceId(); !instance.empty()) {
        platform.SetCustomerUserId(instance);
      }
    }
  }
  // Set before the event is raised, so handlers that ask IsAttributionProviderStarted get true.
  isAttributionProviderStarted = true;
  if (configNode->userInviteAttribution && !configNode->oneLinkId.empty()) {
    Log::InfoFormat("{0} :: {1} :: {2}", ServiceName, "SetUserInviteAttribution", configNode->oneLinkId);
    platform.SetAppInviteOneLinkId(configNode->oneLinkId);
  }
  // Comes after the user ID and link ID, so both are already set when the back end starts.
  platform.Start();
  // This build has no push messaging, so there is no uninstall token to pass on.
  AttributionProviderStarted.Raise();
}

// Ignores which consent changed and evaluates the whole condition again. While it is unmet the
// subscription stays; once met, it is dropped before the start.
void AppsFlyerService::OnConsentChanged() {
  if (!HasRequiredConsents()) {
    return;
  }
  consentChanged.Reset();
  waitingForConsent = false;
  StartAttributionProvider();
}

void AppsFlyerService::SetCustomUserId(std::string customUserId) {
  // Set before the possible start below, which would otherwise be free to replace the ID with
  // Firebase's.
  hasCustomUserId = true;
  platform.SetCustomerUserId(customUserId);
  // The configuration is null until OnInitialize, so an early call passes the ID on without
  // starting. This branch supplies the automatic start that OnInitialize held back.
  if (configNode && configNode->startAutomatically && configNode->startRequiresCustomUserId) {
    StartAttributionProvider();
  }
}

void AppsFlyerService::OnConversionDataSuccess(const std::string& conversionData) {
  Log::InfoFormat("{0} :: {1} :: conversionData={2}", ServiceName, "OnConversionDataSuccess", conversionData);
  ProcessState& state = Process();
  std::string error;
  try {
    // The assignment happens only after parsing succeeds, so a payload that throws leaves the data
    // already held untouched.
    state.conversionData = Tavrin::ParseJson(conversionData).as_object();
  } catch (const std::exception& failure) {
    error = failure.what();
    Log::WarningFormat("{0} :: {1} :: Exception while parsing conversion data={2}", ServiceName,
                       "OnConversionDataSuccess", error);
  }
  if (error.empty() || state.conversionData) {
    conversionDataStatus = ConversionStatus::Received;
    ConversionDataReceived.Raise(*state.conversionData);
  } else {
    conversionDataStatus = ConversionStatus::Failed;
    ConversionDataFailed.Raise(error);
  }
}

// Data received earlier in the process is kept; only this instance's status changes.
void AppsFlyerService::OnConversionDataFail(const std::string& error) {
  Log::InfoFormat("{0} :: {1} :: error={2}", ServiceName, "OnConversionDataFail", error);
  conversionDataStatus = ConversionStatus::Failed;
  ConversionDataFailed.Raise(error);
}

// Status 0 is found, 1 is not found, and everything else is an error. Data is stored before the
// event, so a handler can already read it through DeepLinkData. The failure branches leave an
// earlier link's data in place.
void AppsFlyerService::OnDeepLink(const Tavrin::DeepLinkResult& result) {
  if (result.Status == 0) {
    deepLinkDataStatus = DeepLinkStatus::Found;
    Process().deepLinkData = result.Data;
    DeepLinkDataReceived.Raise(result.Data);
  } else if (result.Status == 1) {
    deepLinkDataStatus = DeepLinkStatus::NotFound;
    DeepLinkDataFailed.Raise(std::string("Deep link not found"));
  } else {
    deepLinkDataStatus = DeepLinkStatus::Error;
    DeepLinkDataFailed.Raise("Deep link Error:  " + result.Error);
  }
}

void AppsFlyerService::SendEvent(std::string eventName, std::optional<AttributionParameters> parameters) {
  platform.SendEvent(eventName, ToJson(parameters));
}

// Avoids reporting a purchase that the connector logs itself. With the connector on, iOS returns
// at once, and Android sends only for the four stores below: google_play returns, while amazon at
// 4.99 sends af_revenue "4.99". With the connector off, or before initialization, every purchase
// is sent.
void AppsFlyerService::TrackPurchase(double revenue, std::string currency, std::string contentId) {
  if (configNode && configNode->usePurchaseConnector) {
    if (system == AttributionSystem::Ios) {
      return;
    }
    const Store store = configNode->storeVariant;
    // A store missing from this list, including the default invalid, is left to the connector.
    const bool connectorCannotLog =
        store == Store::amazon || store == Store::samsung || store == Store::huawei || store == Store::xiaomi;
    if (!connectorCannotLog) {
      return;
    }
  }
  platform.SendEvent("af_purchase", Tavrin::JsonObject{{"af_currency", currency},
                                                       {"af_revenue", InvariantNumber(revenue)},
                                                       {"af_quantity", "1"},
                                                       {"af_content_id", contentId}});
}

void AppsFlyerService::LogAdRevenue(std::string monetizationNetwork, AdRevenueMediation mediation, double revenue,
                                    std::string revenueCurrency, AttributionParameters revenueParameters) {
  // Indexed by AdRevenueMediation, so the order must follow that enum: AppLovinMax is 1 and gives
  // "ApplovinMax".
  static constexpr std::array MediationNetworks{"IronSource", "ApplovinMax", "Custom", "DirectMonetization"};
  const auto index = static_cast<std::size_t>(mediation);
  // Other is 4, one past the last name, and is refused here. A negative value would turn into a
  // huge index and be refused too.
  if (index >= MediationNetworks.size()) {
    Log::WarningFormat("{0} :: {1} :: AppsFlyer will not log ad revenue for mediation type other.", ServiceName,
                       "LogAdRevenue");
    return;
  }
  platform.LogAdRevenue(Tavrin::AdRevenue{.MonetizationNetwork = std::move(monetizationNetwork),
                                          .MediationNetwork = MediationNetworks.at(index),
                                          .Currency = std::move(revenueCurrency),
                                          .Revenue = revenue,
                                          .Parameters = ToJson(revenueParameters)});
}

void AppsFlyerService::SetAdditionalData(AttributionParameters additionalData) {
  // An empty map never reaches the back end, so it can't be used to clear data set earlier.
  if (additionalData.empty()) {
    Log::WarningFormat("{0} :: {1} :: Additional data is empty.", ServiceName, "SetAdditionalData");
    return;
  }
  platform.SetAdditionalData(ToJson(additionalData));
}

}  // namespace Ombrel

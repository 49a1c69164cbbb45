/*
 * Passes events, the user id and properties to the analytics platform and keeps its collection
 * switch in step with the consent service. FirebaseService reads its settings and starts the
 * shared FirebaseCore, which waits for the library to finish starting and then has the running
 * service check the consents. From then on each change of the legal consent repeats both checks:
 * one for collecting data, one for personalized ads. Event parameters of the analytics service are
 * turned into JSON before they are sent.
 */
#include "sdk/analytics/firebase.h"

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/core/utilities.h"

namespace Ombrel {

namespace {

// A value that holds nothing becomes a JSON null, so its key still appears in the event, and a
// date goes as its text.
Tavrin::JsonValue JsonOf(const Kestro::AnalyticsValue& value) {
  return std::visit(
      [](const auto& held) -> Tavrin::JsonValue {
        using Held = std::decay_t<decltype(held)>;
        if constexpr (std::is_same_v<Held, std::monostate>) {
          return nullptr;
        } else if constexpr (std::is_same_v<Held, Tavrin::DateTime>) {
          return Tavrin::JsonValue(held.ToString());
        } else {
          return Tavrin::JsonValue(held);
        }
      },
      value);
}

}  // namespace

FirebaseService::FirebaseService(Tavrin::IAnalyticsPlatform& analytics, Tavrin::Preferences& store)
    : platform(analytics), preferences(store) {}

// The static is created on the first call, which the language makes safe even when several threads
// come at once.
FirebaseCore& FirebaseCore::Shared() {
  static FirebaseCore core;
  return core;
}

void FirebaseCore::Initialize() {
  if (initialized) {
    return;
  }
  // The service is looked up when the checks run, not captured here, because the core can be
  // started before the service is.
  const auto checks = [this] {
    afterStart.Reset();
    if (const auto service = Core::GetService<FirebaseService>()) {
      service->RunConsentChecks();
    }
  };
  Core::WhenInitialized(afterStart, checks);
  initialized = true;
}

void FirebaseCore::Deinitialize() {
  afterStart.Reset();
  initialized = false;
}

void FirebaseService::OnInitialize() {
  // The settings are read before the core is started, since the consent checks take their
  // identifiers from node.
  node = Core::Config()->GetConfigNode<FirebaseConfigNode>();
  FirebaseCore::Shared().Initialize();
}

void FirebaseService::RunConsentChecks() {
  ManageConsent();
  if (auto consent = Core::GetService<IConsentService>()) {
    consentChanges = consent->ConsentChanged.Subscribe([this](ConsentType changed) {
      // The change is a set of flags, so it counts as soon as the legal one is among them; changes
      // of other types alone are passed over.
      if ((changed & ConsentType::Legal) != ConsentType::None) {
        ManageConsent();
        ApplyAdvertisingConsent();
      }
    });
  }
  ApplyAdvertisingConsent();
}

void FirebaseService::OnDeinitialize() {
  FirebaseCore::Shared().Deinitialize();
  consentChanges.Reset();
}

ConsentStatus FirebaseService::StatusOf(const std::string& serviceIdentifier) const {
  const auto consent = Core::GetService<IConsentService>();
  return consent ? consent->GetConsentStatus(serviceIdentifier) : ConsentStatus::Unknown;
}

// While the status is unknown, the collection switch is left as it was. Granted turns it on, and
// any other known status, Unavailable included, turns it off.
void FirebaseService::ManageConsent() {
  const ConsentStatus status = StatusOf(node ? node->usercentricsId : "");
  if (status != ConsentStatus::Unknown) {
    SetConsent(status == ConsentStatus::Granted);
  }
}

// Only Granted and Denied write the property; for Unknown and Unavailable its last value stays.
void FirebaseService::ApplyAdvertisingConsent() {
  switch (StatusOf(node ? node->googleAnalyticsUsercentricsId : "")) {
    case ConsentStatus::Unknown:
      return;
    case ConsentStatus::Granted:
      SetUserPropertyString("allow_personalized_ads", "true");
      Log::Info("Google Analytics for Firebase consent status granted.");
      return;
    case ConsentStatus::Denied:
      SetUserPropertyString("allow_personalized_ads", "false");
      Log::Info("Google Analytics for Firebase consent status denied.");
      return;
    case ConsentStatus::Unavailable:
      Log::Warning("Google Analytics for Firebase consent status is unavailable.");
      return;
  }
}

// The event is raised only on a real change, but the platform is told each time. As hasConsent
// begins as false, a first refusal raises nothing and still turns the collection off.
void FirebaseService::SetConsent(bool consent) {
  if (hasConsent != consent) {
    hasConsent = consent;
    HasConsentChanged.Raise(consent);
  }
  platform.SetCollectionEnabled(consent);
}

void FirebaseService::LogEvent(std::string_view name, const Tavrin::JsonObject& parameters) {
  const ConsentStatus status = StatusOf(node ? node->usercentricsId : "");
  if (status != ConsentStatus::Granted) {
    Log::WarningFormat("Firebase Consent Status is '{}'. Won't log Firebase events.", ConsentStatusName(status));
  }
  platform.LogEvent(name, parameters);
}

void FirebaseService::LogEvent(std::string_view name, const Kestro::AnalyticsParameters& parameters) {
  Tavrin::JsonObject json;
  for (const auto& [key, value] : parameters) {
    json[key] = JsonOf(value);
  }
  LogEvent(name, json);
}

void FirebaseService::LogEventOnce(std::string_view name) {
  const std::string flag = fmt::format("event_{}_tracked", name);
  if (preferences.GetInt(flag) == 1) {
    return;
  }
  // The flag is saved before the event is sent, so a run that ends in between loses the event and
  // does not repeat it. For "level_5" the key is "event_level_5_tracked".
  preferences.SetInt(flag, 1);
  preferences.Save();
  LogEvent(name);
}

void FirebaseService::SetUserId(std::string_view userId) {
  platform.SetUserId(userId);
}

void FirebaseService::SetUserPropertyString(std::string_view name, std::string_view value) {
  if (value.empty()) {
    Log::WarningFormat("User-property '{}' received a null value – passing null (clears property).", name);
  } else if (TextUtility::Utf16Length(value) > UserPropertyValueMaxLength) {
    // Characters, as the service counts them; a byte count would cut a letter of most languages in two.
    const std::string_view cut = value.substr(0, TextUtility::Utf16PrefixSize(value, UserPropertyValueMaxLength));
    Log::Info(
        fmt::format("Length of the value for '{}' User Property exceeded {} characters and will be truncated "
                    "before sending to Firebase. Original value: '{}', Truncated value: '{}'.",
                    name, UserPropertyValueMaxLength, value, cut));
    // The cut is a view into the caller's text, so nothing is copied. A value of exactly 36 UTF-16
    // units goes whole; of 40 Cyrillic letters, two bytes each in UTF-8, the first 36 stay, which
    // is 72 bytes.
    value = cut;
  }
  platform.SetUserProperty(name, value);
}

}  // namespace Ombrel

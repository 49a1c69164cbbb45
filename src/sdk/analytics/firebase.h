// The analytics back end's side of the library: events, the user id and properties, the installation's id, and the
// back end's consent, which follows the consent service. It is also the vendor that the analytics service delivers
// events to.
#pragma once

#include <memory>
#include <string>

#include "platform/preferences.h"
#include "platform/services/analytics_platform.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

// The consent platform's names of the analytics vendor and of its advertising side.
struct FirebaseConfigNode final : ConfigNodeOf<FirebaseConfigNode> {
  static constexpr std::string_view ConfigKey = "core_firebase";

  std::string usercentricsId;
  std::string googleAnalyticsUsercentricsId;
};
BOOST_DESCRIBE_STRUCT(FirebaseConfigNode, (), (usercentricsId, googleAnalyticsUsercentricsId))

// The one Firebase of the process. The service starts it with the library; the remote configuration's handler starts
// it earlier when the library waits for the remote configuration. A second start does nothing. Once the library has
// started, the running service checks the consents.
class FirebaseCore {
 public:
  static FirebaseCore& Shared();

  bool IsInitialized() const { return initialized; }
  void Initialize();
  void Deinitialize();

 private:
  bool initialized = false;
  Tavrin::Subscription afterStart;
};

class IFirebaseService : public virtual ICoreService, public IConsentConsumer {
 public:
  virtual void LogEvent(std::string_view name, const Tavrin::JsonObject& parameters = {}) = 0;
  // At most once on this installation, whatever the consent.
  virtual void LogEventOnce(std::string_view name) = 0;
  virtual void SetConsent(bool consent) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  // Values longer than the back end keeps are cut.
  virtual void SetUserPropertyString(std::string_view name, std::string_view value) = 0;
  virtual std::string AppInstanceId() const = 0;
};

class FirebaseService final : public CoreService, public IFirebaseService, public Kestro::IAnalyticsSink {
 public:
  static constexpr std::size_t UserPropertyValueMaxLength = 36;

  FirebaseService(Tavrin::IAnalyticsPlatform& platform, Tavrin::Preferences& preferences);

  bool HasConsent() const override { return hasConsent; }
  void LogEvent(std::string_view name, const Tavrin::JsonObject& parameters = {}) override;
  void LogEventOnce(std::string_view name) override;
  void SetConsent(bool consent) override;
  void SetUserId(std::string_view userId) override;
  void SetUserPropertyString(std::string_view name, std::string_view value) override;
  std::string AppInstanceId() const override { return platform.AppInstanceId(); }
  // A plain member of the service: the back end takes milliseconds.
  void SetSessionTimeoutDuration(std::int64_t seconds) { platform.SetSessionTimeoutMilliseconds(seconds * 1000); }

  // As the analytics service's vendor.
  void LogEvent(std::string_view name, const Kestro::AnalyticsParameters& parameters) override;

  // Follows the consent service from now on.
  void RunConsentChecks();

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void ManageConsent();
  void ApplyAdvertisingConsent();
  Ombrel::ConsentStatus StatusOf(const std::string& serviceIdentifier) const;

  Tavrin::IAnalyticsPlatform& platform;
  Tavrin::Preferences& preferences;
  std::shared_ptr<FirebaseConfigNode> node;
  bool hasConsent = false;
  Tavrin::Subscription consentChanges;
};

}  // namespace Ombrel

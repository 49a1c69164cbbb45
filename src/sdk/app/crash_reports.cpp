/*
 * Switches the platform's crash collection by the player's consent to the analytics vendor: once
 * at start, then again whenever a legal consent changes, through a subscription that lasts until
 * the service is shut down.
 */
#include "sdk/app/crash_reports.h"

#include "sdk/analytics/firebase.h"
#include "sdk/core/core.h"
#include "sdk/core/log.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

void FirebaseCrashlyticsService::LogException(const std::exception& exception) {
  Log::InfoFormat("{0} {1} Exception '{2}' not sent. Method obsolete", "AndroidFirebaseCrashlyticsService",
                  "LogException", exception.what());
}

void FirebaseCrashlyticsService::OnInitialize() {
  ApplyConsent();
  // Held for the whole run, so that a consent withdrawn later stops the collection as well.
  if (const auto consent = Core::GetService<IConsentService>()) {
    consentChanges = consent->ConsentChanged.Subscribe([this](ConsentType changed) {
      // `changed` is a set of flags; a change that touches none of the legal ones is passed over.
      if ((changed & ConsentType::Legal) != ConsentType::None) {
        ApplyConsent();
      }
    });
  }
}

void FirebaseCrashlyticsService::ApplyConsent() {
  const auto consent = Core::GetService<IConsentService>();
  if (!consent) {
    return;
  }
  const auto config = Core::Config();
  const auto node = config ? config->GetConfigNode<FirebaseConfigNode>() : nullptr;
  switch (consent->GetConsentStatus(node ? node->usercentricsId : "")) {
    case ConsentStatus::Granted:
      platform.setCrashlyticsCollectionEnabled(true);
      return;
    case ConsentStatus::Denied:
      platform.setCrashlyticsCollectionEnabled(false);
      return;
    // Neither is a decision by the player, so the platform keeps the setting it has.
    case ConsentStatus::Unknown:
    case ConsentStatus::Unavailable:
      return;
  }
}

}  // namespace Ombrel

/*
 * Puts the consent question to the player through the consent service, times it with the given
 * clock, and hands the answer for one configured service to analytics. Initialize lends the
 * manager to the locator first and then waits for CallConsent. Standard exceptions thrown on the
 * way are reported and not passed on, so Initialize still completes.
 */
#include "framework/services/consent_manager.h"

#include "base/report.h"
#include "sdk/analytics/analytics_service.h"
#include "sdk/core/core.h"
#include "sdk/privacy/consent.h"

namespace Tavrin {

namespace {

// The consent platform's name of the service whose consent allows tracking, as the library's configuration gives it.
std::string TrackingServiceIdentifier() {
  const auto config = Ombrel::Core::Config();
  const auto property = config ? config->GetProperty("analytics/consentServiceIdentifier") : nullptr;
  return property ? std::string(property->Value()) : std::string();
}

}  // namespace

ConsentManager::ConsentManager(CommonLocator& commonLocator, std::function<double()> clock)
    : locator(commonLocator), realTime(std::move(clock)) {}

Task<> ConsentManager::Initialize() {
  locator.Lend<ConsentManager>(*this);
  co_await CallConsent();
}

Task<> ConsentManager::CallConsent() {
  // When asking throws, the display time keeps its earlier value and analytics is not told
  // anything.
  try {
    const auto consentService = Ombrel::Core::GetService<Ombrel::IConsentService>();
    if (!consentService) {
      throw std::logic_error("There is no consent service to ask (IConsentService)");
    }
    const double start = realTime();
    const Ombrel::ConsentViewResult result = co_await consentService->AskForConsentAsync(Ombrel::ConsentType::All);
    consentDisplayTime = static_cast<float>(realTime() - start);
    // A failed view does not end the call: the status is read all the same.
    if (!result.Error.empty()) {
      ReportError("Failed to show consent with error: '" + result.Error + "'");
    }
    const Ombrel::ConsentStatus status = consentService->GetConsentStatus(TrackingServiceIdentifier());
    if (const auto analytics = locator.TryGet<Kestro::IAnalyticsService>()) {
      analytics->UpdateTrackingAvailability(status == Ombrel::ConsentStatus::Granted);
    }
  } catch (const std::exception&) {
    ReportException("ConsentManager");
  }
}

}  // namespace Tavrin

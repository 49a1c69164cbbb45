/*
 * Carries impressions and the player's consent between the game and an in-game ads platform. On
 * initialize it hooks the platform's impressions, waits until the core is up, takes the consent
 * service and reads the consent; each later change of legal consent reads it again. Of the
 * statuses only Granted sends true, and having no consent service sends false.
 */
#include "sdk/ads/gadsme.h"

#include "sdk/core/core.h"
#include "sdk/core/log.h"

namespace Ombrel {

void GadsmeService::InitializeGadsme() {
  platform.SetGdprApplies(true);
  platform.Init();
}

void GadsmeService::SetCamera(Tavrin::IWorldStage* camera) {
  platform.SetCamera(camera);
}

void GadsmeService::SetConsent(bool consent) {
  platform.SetGdprConsent(consent);
}

void GadsmeService::OnInitialize() {
  platform.SetImpressionListener(
      [this](const Tavrin::GadsmeImpression& impression) { ImpressionReceived.Raise(impression); });
  if (Core::IsInitialized()) {
    TakeConsentService();
    return;
  }
  coreStarted = Core::InitializationSucceeded().Subscribe([this] {
    // Heard once, so that a core that starts again does not take the service a second time through
    // this subscription.
    coreStarted.Reset();
    TakeConsentService();
  });
}

void GadsmeService::OnDeinitialize() {
  // The listener captures `this`, so it must be gone before the service is.
  platform.SetImpressionListener(nullptr);
  coreStarted.Reset();
  consentChanged.Reset();
  consentService.reset();
}

void GadsmeService::TakeConsentService() {
  consentService = Core::GetService<IConsentService>();
  if (!consentService) {
    Log::Warning("There is no consent service: the in-game ads get no GDPR consent");
    SetConsent(false);
    return;
  }
  consentChanged = consentService->ConsentChanged.Subscribe([this](ConsentType type) { OnConsentChanged(type); });
  CheckConsent();
}

void GadsmeService::OnConsentChanged(ConsentType type) {
  // The type is a set of flags: a change of several kinds passes if it shares a flag with Legal.
  if ((type & ConsentType::Legal) != ConsentType::None) {
    CheckConsent();
  }
}

void GadsmeService::CheckConsent() {
  const auto config = Core::Config();
  const std::string vendor = config ? config->GetConfigNode<GadsmeConfigNode>()->usercentricsId : std::string();
  const ConsentStatus status = consentService->GetConsentStatus(vendor);
  if (status == ConsentStatus::Granted) {
    SetConsent(true);
  } else if (status == ConsentStatus::Denied) {
    SetConsent(false);
  } else {
    Log::WarningFormat("Consent status for {0} is neither {1} nor {2}. Will set Gasdme consent to false.", vendor,
                       ConsentStatusName(ConsentStatus::Denied), ConsentStatusName(ConsentStatus::Granted));
    SetConsent(false);
  }
}

}  // namespace Ombrel

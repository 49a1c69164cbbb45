// The library's side of the in-game ads SDK: it starts the SDK with GDPR applying, hands it the camera that films the
// placements, and keeps the SDK's GDPR consent in step with the player's consent to the SDK's vendor.
#pragma once

#include <string>
#include <string_view>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "platform/services/gadsme_platform.h"
#include "sdk/app/config.h"
#include "sdk/core/core_service.h"
#include "sdk/privacy/consent.h"

namespace Ombrel {

struct GadsmeConfigNode final : ConfigNodeOf<GadsmeConfigNode> {
  static constexpr std::string_view ConfigKey = "gadsme";

  // The consent platform's template id of the in-game ads vendor.
  std::string usercentricsId;
};
BOOST_DESCRIBE_STRUCT(GadsmeConfigNode, (), (usercentricsId))

class GadsmeService final : public CoreService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.Gadsme.GadsmeService";

  explicit GadsmeService(Tavrin::IGadsmePlatform& platform) : platform(platform) {}

  std::string ServiceTypeName() const override { return std::string(ClassName); }

  // The loading screen's calls, once its preload is done.
  void InitializeGadsme();
  void SetCamera(Tavrin::IWorldStage* camera);
  void SetConsent(bool consent);
  void SetHandlesInteractionsItself(bool handles) { platform.SetHandlesInteractionsItself(handles); }

  // Each impression of an in-game ad, on the SDK's thread.
  Tavrin::Event<const Tavrin::GadsmeImpression&> ImpressionReceived;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  void TakeConsentService();
  void OnConsentChanged(ConsentType type);
  void CheckConsent();

  Tavrin::IGadsmePlatform& platform;
  std::shared_ptr<IConsentService> consentService;
  Tavrin::Subscription coreStarted;
  Tavrin::Subscription consentChanged;
};

}  // namespace Ombrel

/*
 * Checks that the in-game ads service passes the player's consent on to its platform, and starts
 * that platform in the right order. Start() ships a configuration and sets up the core with two
 * services, the consent service over a scripted bridge and the ads service after it. Answer()
 * changes the script and asks for consent again, which reaches the ads service through
 * ConsentChanged. The recording platform notes each call by name, and the tests clear that record
 * before the step they look at.
 */
#include "sdk/ads/gadsme.h"

#include <fmt/format.h>

#include "consent_fixture.h"
#include "engine/world/world_stage.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

class GadsmeTest : public Testing::SdkTest {
 protected:
  // The library with its consent service over a recording bridge, and the in-game ads service after it.
  void Start(bool initializeCore = true) {
    ThreadUtility::SetMainThreadId();
    Ship(R"({"servicesFacade":{"initializeCoreAutomatically":false},)"
         R"("consent":{"consentTypeViewConfigurations":[)"
         R"({"consentType":1,"consentViewTypeName":"Ombrel.Privacy.Usercentrics.UsercentricsConsentView"}]},)"
         R"("gadsme":{"usercentricsId":"in-game-ads"}})");
    ServiceCatalog catalog;
    // The ads service requires no other service but is initialized after the consent service, so
    // it can ask for a status as it starts.
    catalog.Services = {Testing::RecordedConsentService(bridge),
                        {.ClassName = std::string(GadsmeService::ClassName),
                         .Create = [this] { return std::make_shared<GadsmeService>(platform); },
                         .RequiredServices = std::vector<std::string>{},
                         .InitializeAfterServices = std::vector<std::string>{"Ombrel.Privacy.IConsentService"}}};
    Core::Setup(catalog);
    if (initializeCore) {
      Core::Initialize();
    }
  }

  void Answer(bool granted) {
    // Doubled braces are literal ones to fmt, and a bool prints as JSON's true or false:
    // Answer(true) scripts {"consents":[{"templateId":"in-game-ads","status":true}]}.
    bridge->Answer = fmt::format(R"({{"consents":[{{"templateId":"in-game-ads","status":{}}}]}})", granted);
    ASSERT_TRUE(Core::GetService<IConsentService>()->AskForConsentAsync(ConsentType::Legal).Result().Succeeded());
  }

  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
  Tavrin::RecordingGadsmePlatform platform;
};

TEST_F(GadsmeTest, TheVendorsConsentFollowsThePlayersAnswersAndAnUnknownOneCountsAsNone) {
  Start();
  // Nothing asked yet: the vendor's status is unknown.
  EXPECT_THAT(platform.Calls, ElementsAre("SetGdprConsent(false)"));
  EXPECT_TRUE(logged.Contains(
      "Consent status for in-game-ads is neither Denied nor Granted. Will set Gasdme consent to false."));

  platform.Calls.clear();
  Answer(true);
  EXPECT_THAT(platform.Calls, ElementsAre("SetGdprConsent(true)"));
  platform.Calls.clear();
  Answer(false);
  EXPECT_THAT(platform.Calls, ElementsAre("SetGdprConsent(false)"));

  // Only a change that includes the legal consents is looked at.
  const auto consent = Core::GetService<IConsentService>();
  struct Case {
    ConsentType type;
    std::size_t checks;
  };
  for (const Case& change : {Case{ConsentType::AdvertisingIdentifier, 0}, Case{ConsentType::None, 0},
                             Case{ConsentType::Legal, 1}, Case{ConsentType::All, 1}}) {
    platform.Calls.clear();
    // Raised by hand with no new answer, so the count shows only whether the type made the service
    // look: All counts because it includes Legal.
    consent->ConsentChanged.Raise(change.type);
    EXPECT_EQ(platform.Calls.size(), change.checks) << ConsentTypeName(change.type);
  }

  // Stopped, it no longer listens.
  Core::Deinitialize();
  platform.Calls.clear();
  // The pointer taken before the core stopped keeps the consent service alive, so its event can
  // still be raised here.
  consent->ConsentChanged.Raise(ConsentType::Legal);
  EXPECT_TRUE(platform.Calls.empty());
}

TEST_F(GadsmeTest, StartsTheSdkWithGdprApplyingAndHandsItTheCamera) {
  Start();
  const auto service = Core::GetService<GadsmeService>();
  ASSERT_TRUE(service);
  // Drops the consent call made during the start, leaving only what the calls below cause.
  platform.Calls.clear();
  service->InitializeGadsme();
  Tavrin::UndrawnStage stage;
  service->SetCamera(&stage);
  service->SetHandlesInteractionsItself(false);
  EXPECT_THAT(platform.Calls,
              ElementsAre("SetGdprApplies(true)", "Init", "SetCamera", "SetHandlesInteractionsItself(false)"));
  EXPECT_EQ(platform.Camera, &stage);
}

}  // namespace
}  // namespace Ombrel

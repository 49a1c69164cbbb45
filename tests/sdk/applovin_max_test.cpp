/*
 * Follows the ad mediation from its configuration to the SDK's report that it is ready, with the
 * consents as the gate between. Start ships a configuration and brings up the core with a scripted
 * consent service; Answer gives the consents, upon which the initializer passes them to the SDK
 * and starts it. The recording SDK keeps the calls in order for the tests to compare. The closing
 * test covers the tester section and its list of adapter versions.
 */
#include "sdk/ads/applovin_max.h"

#include <fmt/format.h>

#include "consent_fixture.h"
#include "sdk/core/files.h"
#include "sdk/core/threads.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/privacy/usercentrics.h"
#include "sdk/tester/recording_element_factory.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;

class AlmaxTest : public Testing::SdkTest {
 protected:
  AlmaxTest() {
    AlmaxInitializer::ForgetProcessState();
    MaxSdk::Use(&sdk);
  }
  ~AlmaxTest() override {
    AlmaxInitializer::ForgetProcessState();
    // Must happen before the member `sdk` is destroyed, as MaxSdk holds a pointer to it.
    MaxSdk::Use(nullptr);
  }

  void Start(std::string_view almaxNode = R"({"appLovinId":"key-1"})") {
    ThreadUtility::SetMainThreadId();
    // Doubled braces are literal ones to fmt, so the single {} near the end is the place of
    // almaxNode. The template id "mediation" must match the one that Answer sends.
    Ship(fmt::format(
        R"({{"servicesFacade":{{"initializeCoreAutomatically":false}},)"
        R"("consent":{{"consentTypeViewConfigurations":[)"
        R"({{"consentType":1,"consentViewTypeName":"Ombrel.Privacy.Usercentrics.UsercentricsConsentView"}},)"
        R"({{"consentType":2,"consentViewTypeName":"Ombrel.Privacy.AdvertisingIdentifierConsentView"}}]}},)"
        R"("almaxConsent":{{"usercentricsTemplateId":"mediation"}},"AlmaxConfigNode":{}}})",
        almaxNode));
    ServiceCatalog catalog;
    catalog.Services = {Testing::RecordedConsentService(bridge, advertising)};
    Core::Setup(catalog);
    Core::Initialize();
  }

  void Answer(bool granted) {
    bridge->Answer = fmt::format(R"({{"consents":[{{"templateId":"mediation","status":{}}}]}})", granted);
    // Needs Start first, since it asks the service held by the core. A failed ASSERT leaves this
    // function but not the test that called it.
    ASSERT_TRUE(Core::GetService<IConsentService>()->AskForConsentAsync(ConsentType::All).Result().Succeeded());
  }

  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
  // Stays denied throughout, yet Answer(true) gives SetHasUserConsent(true): the mediation follows
  // its template and not the advertising id.
  std::shared_ptr<Testing::ScriptedAdvertisingId> advertising =
      std::make_shared<Testing::ScriptedAdvertisingId>(ConsentStatus::Denied);
  Tavrin::RecordingMaxSdk sdk;
};

TEST_F(AlmaxTest, TheSdkStartsOnceTheConsentsAreKnownAndRunsTheStartersCompletionTwice) {
  Start();
  int starter = 0;
  int second = 0;
  // The first caller sets the key and the logging. Its completion runs at the start and once more
  // at the SDK's report, so it has to bear being run twice.
  AlmaxInitializer::EnsureInitialization([&] { ++starter; });
  AlmaxInitializer::EnsureInitialization([&] { ++second; });
  EXPECT_THAT(sdk.Calls,
              ElementsAre("SetSdkKey(key-1)", "SetVerboseLogging(false)", "SetExtraParameter(disable_all_logs, true)"))
      << "nothing starts before the consents are known";
  EXPECT_EQ(starter, 0);

  Answer(true);
  EXPECT_THAT(sdk.Calls, testing::IsSupersetOf({"SetHasUserConsent(true)", "SetDoNotSell(false)", "InitializeSdk"}));
  // The superset check above ignores order; this line adds that the start comes after both consent
  // settings.
  EXPECT_EQ(sdk.Calls.back(), "InitializeSdk");
  EXPECT_EQ(starter, 1) << "right after the start";
  EXPECT_EQ(second, 0) << "a later caller waits for the SDK's report";

  sdk.ReportInitialized();
  EXPECT_EQ(starter, 2) << "and again at the SDK's report";
  EXPECT_EQ(second, 1);
  EXPECT_TRUE(logged.Contains("[AlmaxInitializer] SDK Initialized"));

  int late = 0;
  AlmaxInitializer::EnsureInitialization([&] { ++late; });
  EXPECT_EQ(late, 1) << "once started, at once";
  // Three callers, one start.
  EXPECT_EQ(std::ranges::count(sdk.Calls, std::string("InitializeSdk")), 1);
}

TEST_F(AlmaxTest, TheMediationsConsentFollowsItsTemplateAndLogsAsAsked) {
  // The two settings are opposites: a grant gives consent true and do-not-sell false, a refusal
  // the reverse.
  struct Case {
    bool granted;
    const char* consent;
    const char* doNotSell;
  };
  for (const Case& answer : {Case{true, "SetHasUserConsent(true)", "SetDoNotSell(false)"},
                             Case{false, "SetHasUserConsent(false)", "SetDoNotSell(true)"}}) {
    // Without this the second row would find the mediation already started and would record no
    // configuration or start.
    AlmaxInitializer::ForgetProcessState();
    sdk.Calls.clear();
    Start(R"({"appLovinId":"key-1","enableMediationLogs":true})");
    // A null completion is accepted; the start goes ahead without it.
    AlmaxInitializer::EnsureInitialization(nullptr);
    Answer(answer.granted);
    EXPECT_THAT(sdk.Calls, ElementsAre("SetSdkKey(key-1)", "SetVerboseLogging(true)", answer.consent, answer.doNotSell,
                                       "InitializeSdk"))
        << "logs on: no parameter switches them off";
    Core::Reset();
  }
}

TEST_F(AlmaxTest, TheTesterSectionShowsTheIdsAndTheAdaptersVersionsInNameOrder) {
  Start(R"({"appLovinId":"key-1","videoId":"video-1","bannerId":"banner-1"})");
  RecordingElementFactory factory;
  FillApplovinMax(factory);
  // No AdMob id was shipped, so its line appears with nothing after the colon.
  EXPECT_THAT(factory.Texts(),
              testing::IsSupersetOf({"Applovin ID: key-1", "Video ID: video-1", "Banner ID: banner-1", "AdMob ID: "}));
  EXPECT_THAT(factory.Texts(),
              testing::Contains("Adapter info not available.\nThis is normal when running in editor."));
  ASSERT_TRUE(factory.Press("MAX Debugger"));
  EXPECT_EQ(sdk.Calls.back(), "ShowMediationDebugger");

  // The build writes the list among the shipped resources.
  FileUtility::SetPaths({.DataPath = folder.Path() / "resources", .PersistentDataPath = folder.Path() / "data"});
  // Handed over with Vungle first and read back with AdMob first.
  AlMaxAdapterVersionInfo::SetAdapterList({{.name = "Vungle", .version = "7.1"}, {.name = "AdMob", .version = "23.0"}});
  EXPECT_THAT(AlMaxAdapterVersionInfo::AdapterList(),
              testing::ElementsAre(testing::Field(&AlMaxAdapterVersionInfo::name, "AdMob"),
                                   testing::Field(&AlMaxAdapterVersionInfo::name, "Vungle")));
  // The section is filled afresh to pick up the list just written. The entries have a name and a
  // version but nothing for the text before the colon.
  RecordingElementFactory listed;
  FillApplovinMax(listed);
  EXPECT_THAT(listed.Texts(), testing::IsSupersetOf({": AdMob 23.0", ": Vungle 7.1"}));
  ASSERT_TRUE(listed.Press("Copy adapter versions:"));
  EXPECT_TRUE(logged.Contains("Copied adapter info"));
}

}  // namespace
}  // namespace Ombrel

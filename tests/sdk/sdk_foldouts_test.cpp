/*
 * Starts the library over recording platforms, fills the tester's sections into a recording
 * element factory and presses their buttons, then checks what reached the platforms and the log.
 * The fixture starts the library before each test; once it is stopped, the same buttons only log.
 * Crash collection, review callbacks and icon changes are tested through the services themselves,
 * with consent answers fed in through a scripted bridge.
 */
#include "sdk/tester/sdk_foldouts.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/paths.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/alternate_icons.h"
#include "sdk/app/crash_reports.h"
#include "sdk/app/rate_me.h"
#include "sdk/core/services.h"
#include "sdk/privacy/consent.h"
#include "sdk/tester/recording_element_factory.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::Contains;
using testing::ElementsAre;

class SdkFoldoutsTest : public Testing::SdkTest {
 protected:
  // The body runs after the recording platforms below are built, so Start can pass their
  // addresses.
  SdkFoldoutsTest() { Start(); }

  // The platforms are passed by pointer and the bridge by a factory that shares one script, so a
  // test can still change their answers and read their records after the start.
  void Start() {
    Core::Reset();
    StartShippedLibrary({.Analytics = &analytics,
                         .RemoteConfig = &remoteConfig,
                         .ConsentBridge = [this] { return std::make_unique<RecordingUsercentricsProxy>(bridge); },
                         .Preferences = &preferences,
                         .CrashReports = &crashes,
                         .ReviewFlow = &review,
                         .Frames = &loop,
                         .SystemLanguage = "English",
                         .ApplicationIdentifier = "com.example.game"},
                        folder.Path() / "data", Tavrin::GeneratedFolder());
  }

  // Gives the configuration and the scripted answer the same vendor id, so that the answer speaks
  // about the vendor that the configuration names. Result() brings the answer in before the
  // caller's next check.
  void Consent(bool granted) {
    // The shipped configuration names no vendor.
    Core::Config()->GetConfigNode<FirebaseConfigNode>()->usercentricsId = "analytics-vendor";
    bridge->Answer = std::string(R"({"consents":[{"templateId":"analytics-vendor","status":)") +
                     (granted ? "true" : "false") + "}]}";
    ASSERT_TRUE(Core::GetService<IConsentService>()->AskForConsentAsync(ConsentType::Legal).Result().Succeeded());
  }

  // The section of the listed type, filled.
  RecordingElementFactory Section(std::string_view className) {
    RecordingElementFactory factory;
    for (const auto& type : TesterFoldoutTypes()) {
      if (type.ClassName == className) {
        type.Create()->FillContent(factory);
        return factory;
      }
    }
    // An unknown name fails the test but still returns an empty factory, so the caller has
    // something to call Press or Texts on.
    ADD_FAILURE() << "no section " << className;
    return factory;
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
  Tavrin::RecordingCrashReportPlatform crashes;
  Tavrin::RecordingReviewFlowPlatform review;
};

TEST_F(SdkFoldoutsTest, EachSectionsButtonMakesItsCall) {
  ASSERT_TRUE(Core::IsInitialized());
  // Set after the start, so of the three fetches only the button's gets this answer.
  remoteConfig.Answer = Tavrin::RemoteConfigFetch{.ChangedEntries = {{"VERSION_FORCE_MIN", "0.0.0"}}};
  EXPECT_TRUE(Section("FirebaseRemoteConfigFoldout").Press("Fetch Remote Config"));
  EXPECT_EQ(remoteConfig.Fetches, 3);  // The start fetched once, and the business logic once.
  EXPECT_TRUE(logged.Contains("FirebaseRemoteConfigFoldout :: Config Received :"));
  EXPECT_TRUE(logged.Contains("FirebaseRemoteConfigFoldout :: VERSION_FORCE_MIN=0.0.0"));

  EXPECT_TRUE(Section("FirebaseSDKFoldout").Press("Test Event"));
  ASSERT_FALSE(analytics.Events.empty());
  EXPECT_EQ(analytics.Events.back().Name, "testEvent");
  const auto& parameters = analytics.Events.back().Parameters;
  EXPECT_EQ(parameters.at("keyA").as_double(), 1.0);
  EXPECT_EQ(parameters.at("keyB").as_string(), "val2");
  EXPECT_EQ(parameters.at("keyC").as_int64(), 15);

  EXPECT_TRUE(Section("FirebaseCrashlyticsFoldout").Press("Crash"));
  EXPECT_THAT(crashes.Calls, Contains("uncaughtException This is a test crash, ignore."));

  EXPECT_TRUE(Section("RateMeFoldout").Press("Launch Review Flow"));
  EXPECT_EQ(review.Launches, 1);

  EXPECT_THAT(Section("ApplicationMetadataFoldout").Texts(),
              ElementsAre("App identifier: com.example.game", "StoreApplicationIdentifier: com.example.game",
                          "AppStore Id (meta): no value"));
}

TEST_F(SdkFoldoutsTest, WithoutTheirServicesTheButtonsOnlyLog) {
  Core::Deinitialize();
  // Emptied here so that the exact match below sees only the lines of the press.
  logged.Take();
  EXPECT_TRUE(Section("FirebaseRemoteConfigFoldout").Press("Fetch Remote Config"));
  EXPECT_THAT(logged.Take(), ElementsAre(testing::HasSubstr("FirebaseRemoteConfigFoldout :: Fetch Remote Config"),
                                         testing::HasSubstr("FirebaseRemoteConfigFoldout :: No FirebaseRemoteConfig")));
  EXPECT_TRUE(Section("RateMeFoldout").Press("Launch Review Flow"));
  EXPECT_EQ(review.Launches, 0);
  // Without the metadata service the AppStore line is left out altogether, not shown as having no
  // value.
  EXPECT_THAT(
      Section("ApplicationMetadataFoldout").Texts(),
      ElementsAre("App identifier: no value", "StoreApplicationIdentifier: No metadata service or value not set"));
}

TEST_F(SdkFoldoutsTest, CrashCollectionFollowsEveryConsentChangeEvenWhenDecidedAtStart) {
  EXPECT_TRUE(crashes.Calls.empty());
  Consent(true);
  EXPECT_THAT(crashes.Calls, ElementsAre("setCrashlyticsCollectionEnabled true"));

  // Decided when the service starts: a withdrawal afterwards still stops the collection.
  const auto service = Core::GetService<IFirebaseCrashlyticsService>();
  service->Deinitialize();
  crashes.Calls.clear();
  service->Initialize();
  Consent(false);
  // The first call comes from Initialize, which finds the consent already given; the second comes
  // from the withdrawal.
  EXPECT_THAT(crashes.Calls,
              ElementsAre("setCrashlyticsCollectionEnabled true", "setCrashlyticsCollectionEnabled false"));

  crashes.Calls.clear();
  // A change of another consent type makes no call at all, not even one that repeats the current
  // setting.
  Core::GetService<IConsentService>()->ConsentChanged.Raise(ConsentType::AdvertisingIdentifier);
  EXPECT_TRUE(crashes.Calls.empty());

  // An exception object reaches only the log, with its message; a text goes to the platform as a
  // report.
  service->LogException(std::runtime_error("lost"));
  service->LogException("a report");
  service->SetCustomKey("level", 3);
  EXPECT_THAT(crashes.Calls, ElementsAre("reportException a report", "setCustomKey level 3"));
  EXPECT_TRUE(logged.Contains("AndroidFirebaseCrashlyticsService LogException Exception 'lost' not sent."));
}

TEST_F(SdkFoldoutsTest, AReviewFlowsEndRunsEveryWaitingCallbackOnce) {
  const auto rateMe = Core::GetService<IRateMeService>();
  int first = 0;
  int second = 0;
  int finished = 0;
  const auto listening = rateMe->ReviewFlowFinished.Subscribe([&] { ++finished; });
  rateMe->LaunchReviewFlow([&] { ++first; });
  rateMe->LaunchReviewFlow([&] { ++second; });
  rateMe->LaunchReviewFlow();
  // The first end runs both callbacks and forgets them, so they stay at 1 each. The event is
  // raised at every end, also with no callback left, and so reaches 3. The launch without a
  // callback adds nothing to run.
  review.Finish();
  EXPECT_EQ(std::tuple(first, second, finished), std::tuple(1, 1, 1));
  review.Finish();
  review.Finish();
  EXPECT_EQ(std::tuple(first, second, finished), std::tuple(1, 1, 3));
  EXPECT_EQ(review.Launches, 3);
}

TEST_F(SdkFoldoutsTest, AnotherLauncherIconIsOnlyLogged) {
  const auto icons = Core::GetService<AlternateIconLiveTestService>();
  ASSERT_NE(icons, nullptr);
  logged.Take();
  // The default name and another one get the same line, so the name makes no difference here.
  icons->SetAlternateIcon(std::string(AlternateIconLiveTestService::DefaultIconName));
  icons->SetAlternateIcon("Winter");
  EXPECT_THAT(logged.Take(),
              ElementsAre(testing::HasSubstr("Setting icon at runtime is available only for iOS for now!"),
                          testing::HasSubstr("Setting icon at runtime is available only for iOS for now!")));
}

}  // namespace
}  // namespace Ombrel

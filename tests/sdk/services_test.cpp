/*
 * Starts the shipped library with its own configuration over recording platforms and checks which
 * services run, what a remote patch changes, what is saved and what a restart brings back. Tests
 * of a patch set the remote answer, then stop and start the library so that a fetch receives it.
 * Calling Start again stands for a new run of the program: the library's state is reset, while the
 * preferences and the data folder stay. The last test scans the source tree for text keys and
 * looks each one up in English.
 */
#include "sdk/core/services.h"

#include <regex>

#include "base/paths.h"
#include "engine/scene/scene.h"
#include "platform/crash_reports.h"
#include "platform/services/attribution_platform.h"
#include "sdk/analytics/analytics_events.h"
#include "sdk/analytics/business_logic_tracking.h"
#include "sdk/analytics/firebase.h"
#include "sdk/app/remote_config.h"
#include "sdk/core/frame_host.h"
#include "sdk/data/data_service.h"
#include "sdk/privacy/consent_service.h"
#include "sdk/tester/tester_fps.h"
#include "sdk/tester/tester_launcher.h"
#include "sdk/texts/localization.h"
#include "sdk/texts/texts.h"
#include "sdk_fixture.h"
#include "support/reported_errors.h"

namespace Ombrel {
namespace {

class ShippedServicesTest : public Testing::SdkTest {
 protected:
  ShippedServicesTest() { Start(); }

  void Start() {
    Core::Reset();
    StartShippedLibrary({.Analytics = &analytics,
                         .RemoteConfig = &remoteConfig,
                         .ConsentBridge = [this] { return std::make_unique<RecordingUsercentricsProxy>(bridge); },
                         .Preferences = &preferences,
                         .Frames = &loop,
                         .SystemLanguage = "English"},
                        folder.Path() / "data", Tavrin::GeneratedFolder());
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  // Each start makes a new proxy, but the proxies share this script, so an answer set by a test
  // also holds after a restart.
  std::shared_ptr<RecordingUsercentricsProxy::Script> bridge = std::make_shared<RecordingUsercentricsProxy::Script>();
};

TEST(ShippedCatalogTest, TheFirebaseServicesAndAttributionFailTheStartWhenTheyFail) {
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  Tavrin::RecordingAttributionPlatform attribution;
  Tavrin::RecordingCrashReportPlatform crashes;
  Tavrin::Preferences preferences;
  // Only the catalogue is built and nothing is started, so the flags are read from the
  // declarations themselves.
  const ServiceCatalog catalog = ShippedServices({.Analytics = &analytics,
                                                  .RemoteConfig = &remoteConfig,
                                                  .Attribution = &attribution,
                                                  .Preferences = &preferences,
                                                  .CrashReports = &crashes});
  for (const std::string_view identity :
       {"Ombrel.Firebase.IFirebaseService", "Ombrel.Firebase.IFirebaseRemoteConfigService",
        "Ombrel.Firebase.IFirebaseCrashlyticsService", "Ombrel.Attribution.IAttributionService"}) {
    const auto found = std::ranges::find(catalog.Services, identity, &ServiceDeclaration::Identity);
    ASSERT_NE(found, catalog.Services.end()) << identity;
    EXPECT_TRUE(found->FailCoreOnFailure) << identity;
  }
}

TEST_F(ShippedServicesTest, StartsFromTheShippedConfigurationWithEnglishTexts) {
  ASSERT_TRUE(Core::IsInitialized());
  const auto localization = Core::GetService<ILocalizationService>();
  ASSERT_NE(localization, nullptr);
  EXPECT_EQ(localization->ActiveLanguage()->name, "English");
  Tavrin::TextsApi texts(*localization, preferences);
  texts.Load().Result();
  EXPECT_EQ(texts.FormatTimeFull(Tavrin::TimeSpan::FromDays(2)), "2 days");
  EXPECT_EQ(texts.GetText("General/Communication/TooManyRequests").find('<'), std::string::npos);
  EXPECT_TRUE(ConfigTools::IsConfigFileUnchanged());
  EXPECT_NE(Core::GetService<IFrameHostService>(), nullptr);
  EXPECT_NE(Core::GetService<TesterGUIService>(), nullptr);
  EXPECT_NE(Core::GetService<TesterGUILauncherService>(), nullptr);
  EXPECT_NE(Core::GetService<FpsCounterService>(), nullptr);
  // The configuration names its handler class as text, so this fails as soon as the shipped name
  // and the class's own name differ.
  EXPECT_EQ(Core::Config()->GetConfigNode<ServicesFacadeConfigNode>()->remoteConfigHandlerTypeName,
            FirebaseRemoteConfigHandler::ClassName);
}

TEST_F(ShippedServicesTest, ARemotePatchIsAppliedAndSurvivesARestart) {
  remoteConfig.Answer = Tavrin::RemoteConfigFetch{
      .ChangedEntries = {{"CORE_CONFIG_DIFF", R"({"localization":{"returnDebugInfoInLocalizedStrings":true}})"},
                         {"VERSION_FORCE_MIN", "0.0.0"}}};
  // The fixture has already started and fetched once, so the library has to stop and start again
  // to receive the new answer.
  Core::Deinitialize();
  Core::Initialize();

  const auto fetcher = Core::GetService<IFirebaseRemoteConfigService>();
  ASSERT_NE(fetcher, nullptr);
  EXPECT_EQ(*fetcher->Fetcher().RemoteConfig().Find("VERSION_FORCE_MIN"), "0.0.0");
  EXPECT_EQ(Core::Config()->GetProperty("localization/returnDebugInfoInLocalizedStrings")->Value(), "true");

  Start();
  EXPECT_EQ(Core::Config()->GetProperty("localization/returnDebugInfoInLocalizedStrings")->Value(), "true");
  // With the flag on, a missing key gives a text with the language and the key. This shows that
  // the restarted localization works with the patched value, not just that the configuration holds
  // it.
  EXPECT_EQ(Core::GetService<ILocalizationService>()->GetString("No/Such/Key"),
            "key not found in lang English / No/Such/Key");
}

TEST_F(ShippedServicesTest, TheLanguageIsKeptInTheLocalContainerAndSavedOnQuit) {
  const auto data = Core::Data();
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->DefaultCloudContainerKey(), "Local");
  ASSERT_TRUE(data->GetProperties("Local").contains("localeLang"));
  // A language that the configuration no longer has falls back to the default, which is written back.
  data->GetProperty<std::string>("localeLang", "", "Local")->SetValue("Klingon");
  Core::FrameHost()->ApplicationQuit.Raise();
  EXPECT_THAT(preferences.GetString("dict_formatter_meta_0"), testing::HasSubstr("chunk_0_0"));

  Start();
  const auto restarted = Core::Data();
  ASSERT_NE(restarted, data);
  EXPECT_EQ(restarted->GetProperty<std::string>("localeLang", "", "Local")->Value(), "English");
  // English alone would also come out if Klingon had never been stored, so the log has to show
  // that name as well.
  EXPECT_TRUE(logged.Contains("Language identifier after save: 'Klingon'."));
}

// The patch gives the array one element with one field. It is merged into the element at the same
// index, so the key "Local" and the identifier "0" stay and the list keeps one entry; replacing
// the element would lose the key, and with it the language's container. The number 1 is read as
// SavingMode::Aggresive.
TEST_F(ShippedServicesTest, APatchOfOneFieldOfTheLocalContainerKeepsTheLanguageSaved) {
  remoteConfig.Answer = Tavrin::RemoteConfigFetch{
      .ChangedEntries = {{"CORE_CONFIG_DIFF", R"({"data":{"dataContainers":[{"savingMode":1}]}})"}}};
  Core::Deinitialize();
  Core::Initialize();
  Start();

  const auto node = Core::Config()->GetConfigNode<DataConfigNode>();
  ASSERT_EQ(node->dataContainers.size(), 1U);
  EXPECT_EQ(node->dataContainers[0].key, "Local");
  EXPECT_EQ(node->dataContainers[0].uniqueDataIdentifier, "0");
  EXPECT_EQ(node->dataContainers[0].savingMode, SavingMode::Aggresive);
  ASSERT_TRUE(Core::Data()->GetProperties("Local").contains("localeLang"));
}

TEST_F(ShippedServicesTest, TheLibrarysSceneLosesItsObjectsWhenTheLibraryStops) {
  EXPECT_EQ(Core::GetModule<ILocalizationService>(), Core::Localization());
  EXPECT_EQ(Core::Locale(), Core::Localization());
  Core::RequestBack();
  Tavrin::Scene* scene = Core::Scene();
  ASSERT_NE(scene, nullptr);
  EXPECT_EQ(scene->Name(), "Core");
  EXPECT_EQ(Core::Scene(), scene);
  scene->CreateObject("Overlay");

  Core::Deinitialize();
  // The scene is read after the library has stopped, so it has to outlive the library's run. A
  // frame passes first, so that a removal that waits for one also counts.
  loop.RunFrame(Tavrin::TimeSpan::FromSeconds(0.02));
  EXPECT_TRUE(scene->Roots().empty());
}

TEST_F(ShippedServicesTest, AProfileSwitchRestartsTheLibraryWithoutAnError) {
  remoteConfig.Answer = Tavrin::RemoteConfigFetch{
      .ChangedEntries = {
          {"CORE_CONFIG_DIFF",
           R"({"data":{"profiles":[{"key":"First","uniqueIdentifier":""},{"key":"Second","uniqueIdentifier":"s"}]}})"}}};
  // The patch arrives during this start; the next one starts with it.
  Core::Deinitialize();
  Core::Initialize();
  Core::Deinitialize();
  Core::Initialize();
  ASSERT_TRUE(Core::IsInitialized());
  ASSERT_EQ(Core::Data()->GetProfilesKeys().size(), 2U);
  Tavrin::TextsApi texts(*Core::Localization(), preferences);
  texts.Load().Result();

  // Collects from here on, so only errors of the switch and its restart count.
  Tavrin::Testing::ReportedErrors errors;
  const auto before = Core::Data();
  // The restart happens within this call, on the very data service that it replaces; afterwards
  // Core::Data() gives the new one.
  before->SwitchProfile("Second");
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_NE(Core::Data(), before);
  EXPECT_EQ(Core::Data()->CurrentProfileKey(), "Second");
  // This object was made over the localization from before the switch and has to go on answering
  // after it.
  EXPECT_EQ(texts.FormatTimeFull(Tavrin::TimeSpan::FromDays(2)), "2 days");
  EXPECT_THAT(errors.Take(), testing::IsEmpty());
}

TEST_F(ShippedServicesTest, OnlyAPhonesDisplayIsReportedAsNoTablet) {
  const auto reportedPhone = [this] {
    return std::ranges::count_if(analytics.Events,
                                 [](const Tavrin::RecordedAnalyticsEvent& event) { return event.Name == "no_tablet"; });
  };
  EXPECT_EQ(reportedPhone(), 1) << "a display that says nothing counts as a phone's";

  // The report is made once an installation, so without clearing the preferences a count of 0
  // could merely mean that it was made before. The recorded events go too, as the first start left
  // one.
  preferences.DeleteAll();
  analytics.Events.clear();
  Core::Reset();
  StartShippedLibrary({.Analytics = &analytics,
                       .RemoteConfig = &remoteConfig,
                       .ConsentBridge = [this] { return std::make_unique<RecordingUsercentricsProxy>(bridge); },
                       .Preferences = &preferences,
                       .Frames = &loop,
                       .IsTablet = [] { return IsTabletDisplay(1600, 2560, 280, 280); },
                       .SystemLanguage = "English"},
                      folder.Path() / "data", Tavrin::GeneratedFolder());
  ASSERT_TRUE(Core::IsInitialized());
  EXPECT_EQ(reportedPhone(), 0);
}

TEST_F(ShippedServicesTest, AnalyticsWaitForTheVendorsConsent) {
  const auto firebase = Core::GetService<FirebaseService>();
  Kestro::KsAnalyticsService service(
      {.Clock = nullptr,
       .Consent = [] { return static_cast<const IConsentService*>(Core::GetService<IConsentService>().get()); },
       .Sinks = {firebase}},
      {.ConsentServiceIdentifier = "analytics-vendor"});

  // The business logic's report of a phone, once an installation, is the only event before the consent.
  std::erase_if(analytics.Events,
                [](const Tavrin::RecordedAnalyticsEvent& event) { return event.Name == "no_tablet"; });
  service.Send(Kestro::TestEvent());
  EXPECT_TRUE(analytics.Events.empty());

  bridge->Answer = R"({"consents":[{"templateId":"analytics-vendor","status":true}]})";
  const ConsentViewResult answer = Core::GetService<IConsentService>()->AskForConsentAsync(ConsentType::Legal).Result();
  EXPECT_TRUE(answer.Succeeded());
  service.Send(Kestro::TestEvent());
  // Two sends, two events: the one from before the consent was held back and is delivered now, not
  // dropped.
  ASSERT_EQ(analytics.Events.size(), 2u);
  EXPECT_EQ(analytics.Events[0].Name, "TestEvent");
  EXPECT_FALSE(analytics.Events[0].Parameters.contains("EventName"));
  EXPECT_TRUE(analytics.Events[0].Parameters.contains("SessionId"));

  firebase->SetSessionTimeoutDuration(1800);
  // 1800 seconds times 1000 gives the milliseconds that the platform takes.
  EXPECT_EQ(analytics.SessionTimeoutMilliseconds, 1'800'000);
}

}  // namespace
}  // namespace Ombrel

namespace Ombrel {
namespace {

TEST_F(ShippedServicesTest, WaitingForRemoteConfigurationHoldsTheStartUntilTheFetchEnds) {
  Core::Deinitialize();
  // Applied while the library is stopped, so that the next start already reads the setting.
  ConfigTools::ApplyPatch(R"({"servicesFacade":{"waitForRemoteConfig":true}})", true);
  // Keeps the fetch open until the test sets its result through Pending, so the start can be
  // looked at half done.
  remoteConfig.Waiting = true;
  remoteConfig.Answer = Tavrin::RemoteConfigFetch{.ChangedEntries = {{"CORE_CONFIG_DIFF", ""}}};
  Start();

  // Start has returned although the library is not up; the rest follows when the fetch ends. Until
  // then neither of these services is handed out, not even the Firebase one, whose core already
  // runs.
  EXPECT_TRUE(Core::IsInitializing());
  EXPECT_EQ(Core::GetService<ILocalizationService>(), nullptr);
  EXPECT_EQ(Core::GetService<IFirebaseService>(), nullptr);
  EXPECT_TRUE(FirebaseCore::Shared().IsInitialized()) << "Firebase starts before the fetch it waits for";
  ASSERT_EQ(remoteConfig.Pending.size(), 1u);
  // The next check follows without a wait, so the rest of the start has to run inside this call.
  remoteConfig.Pending.front().SetResult(Tavrin::RemoteConfigFetch{.ChangedEntries = {{"VERSION_FORCE_MIN", "0.0.0"}}});

  EXPECT_TRUE(Core::IsInitialized());
  EXPECT_TRUE(Core::GetService<IFirebaseRemoteConfigService>()->IsRemoteConfigInitialized());
  EXPECT_TRUE(
      logged.Contains("Cannot apply remote diff from Firebase Remote Config. No Core Config diff with key: "
                      "CORE_CONFIG_DIFF"));

  bool stopped = false;
  // The callback has run by the time the call returns, and with false the services can still be
  // had afterwards.
  Core::ShutDown(false, [&] { stopped = true; });
  EXPECT_TRUE(stopped);
  EXPECT_NE(Core::GetService<ILocalizationService>(), nullptr);
}

}  // namespace
}  // namespace Ombrel

namespace Ombrel {
namespace {

// Every text key that the game's code names as a constant has its English text.
TEST_F(ShippedServicesTest, EnglishHasATextForEveryKeyTheCodeNames) {
  const auto localization = Core::GetService<ILocalizationService>();
  // Finds assignments only: = "UI/Shop/Title" gives the key UI/Shop/Title as group 1. A key with a
  // character other than letters, digits and slashes is passed over.
  const std::regex key(R"re(= "((UI|General)/[A-Za-z0-9/]+)")re");
  const auto sources = std::filesystem::canonical(Tavrin::Testing::FixtureFolder()).parent_path() / "src";
  std::vector<std::string> missing;
  std::size_t checked = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(sources)) {
    const auto extension = entry.path().extension();
    if (!entry.is_regular_file() || (extension != ".h" && extension != ".cpp")) {
      continue;
    }
    // The match iterators point into this string, so it has to be a named one that lives as long
    // as the inner loop.
    const std::string text = Tavrin::ReadFile(entry.path());
    for (auto match = std::sregex_iterator(text.begin(), text.end(), key); match != std::sregex_iterator(); ++match) {
      std::string translation;
      ++checked;
      if (!localization->TryGetString((*match)[1].str(), localization->ActiveLanguage(), translation)) {
        missing.push_back(std::filesystem::relative(entry.path(), sources).string() + ": " + (*match)[1].str());
      }
    }
  }
  // Guards against a scan that finds next to nothing, as after a moved folder or a new way of
  // writing the constants: the list of missing texts would then be empty and the test would pass.
  EXPECT_GT(checked, 10u);
  EXPECT_THAT(missing, testing::IsEmpty());
}

}  // namespace
}  // namespace Ombrel

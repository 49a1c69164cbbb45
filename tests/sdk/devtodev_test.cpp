/*
 * Takes the DevToDev service through its start, its event queue and its remote config. Start ships
 * a configuration, sets up the core with the chosen platform and fetches the service, so it has to
 * run before a test uses service. InitializeSDK only asks for a start, which a later Frame makes;
 * on the recording platform the tests then play the SDK's side with Complete, Identifiers and
 * Changed. Events are held until the player's id has arrived.
 */
#include "sdk/analytics/devtodev.h"

#include "base/paths.h"
#include "sdk/core/services.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Kestro {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;
using testing::Pair;

class DevToDevTest : public Ombrel::Testing::SdkTest {
 protected:
  void Start(Tavrin::IDevToDevPlatform& platform, std::string_view node = R"("credentials":[{"key":"app-key"}])") {
    Ombrel::ThreadUtility::SetMainThreadId();
    // Doubled braces are literal ones in fmt, so the single {} receives node as the body of the
    // devToDev object, and the four braces after it close that object and the root. Automatic
    // initialization is off, and Setup and Initialize are called by hand below.
    Ship(fmt::format(R"({{"servicesFacade":{{"initializeCoreAutomatically":false}},"devToDev":{{{}}}}})", node));
    Ombrel::Core::Setup(
        Ombrel::ShippedServices({.Analytics = &analytics,
                                 .RemoteConfig = &remoteConfig,
                                 .DevToDev = &platform,
                                 .ReportDevToDevId = [this](std::int64_t id) { reported.push_back(id); },
                                 .ApplicationVersion = "1.2.3",
                                 .Preferences = &preferences,
                                 .Frames = &loop}));
    Ombrel::Core::Initialize();
    service = Ombrel::Core::GetService<DevToDevAnalyticsService>();
    ASSERT_TRUE(service);
  }

  void Frame() { loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(16)); }

  static std::vector<std::string> Names(const Tavrin::RecordingDevToDevPlatform& platform) {
    std::vector<std::string> names;
    for (const auto& [name, parameters] : platform.Events) {
      names.push_back(name);
    }
    return names;
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  Tavrin::RecordingDevToDevPlatform recording;
  std::vector<std::int64_t> reported;
  std::shared_ptr<DevToDevAnalyticsService> service;
};

TEST_F(DevToDevTest, StartsOnTheNextFrameForAPlayerWithTheExperimentsDefaults) {
  Start(recording);
  // An empty player id starts nothing, and it does not use up the start: the call below still
  // works.
  service->InitializeSDK("");
  Frame();
  EXPECT_THAT(recording.Starts, IsEmpty());

  service->InitializeSDK("player");
  EXPECT_THAT(recording.Starts, IsEmpty());
  Frame();
  Frame();
  ASSERT_EQ(recording.Starts.size(), 1u);
  EXPECT_EQ(recording.Starts[0].Key, "app-key");
  EXPECT_EQ(recording.Starts[0].UserId, "player");
  EXPECT_EQ(recording.Starts[0].ApplicationVersion, "1.2.3");
  EXPECT_THAT(recording.Defaults, ElementsAre(Pair("version_suffix", "")));
  EXPECT_THAT(CustomDevToDevSDK::GetOnlyABTestInterstitialTriggers(), ElementsAre("version_suffix"));

  EXPECT_FALSE(service->IsConfigInitialized());
  // The values are put in place before the change is announced, because the announcement is what
  // makes the config ready.
  recording.Arrived = {{"version_suffix", "b"}};
  recording.RemoteConfig.Changed(Tavrin::DevToDevChangeResult::Success, "");
  EXPECT_TRUE(service->IsConfigInitialized());
  EXPECT_EQ(service->RemoteConfigValue("version_suffix"), "b");
}

// The only credential is for platform 1, which is not the one in use here, so no key is found. A
// frame passes without a start, and the event goes no further than the service.
TEST_F(DevToDevTest, WithoutThePlatformsKeyTheSdkNeverStarts) {
  Start(recording, R"("credentials":[{"platform":1,"key":"ios-key"}])");
  service->InitializeSDK("player");
  Frame();
  EXPECT_THAT(recording.Starts, IsEmpty());
  service->LogEvent("queued", std::nullopt);
  EXPECT_THAT(recording.Events, IsEmpty());
}

TEST_F(DevToDevTest, EventsWaitForTheStartAndThePlayersIdAndTheIdIsReportedOnce) {
  Start(recording);
  service->InitializeSDK("player");
  Frame();
  service->LogEvent("first", std::nullopt);
  // Complete alone does not open the queue: both events are still held until Identifiers brings an
  // id. They leave in the order they were logged, ahead of the third, and the later id 43 is not
  // reported.
  recording.Complete();
  service->LogEvent("second", std::nullopt);
  EXPECT_THAT(recording.Events, IsEmpty());

  recording.Identifiers(42);
  recording.Identifiers(43);
  service->LogEvent("third", std::nullopt);
  EXPECT_THAT(Names(recording), ElementsAre("first", "second", "third"));
  EXPECT_THAT(reported, ElementsAre(42));
}

TEST_F(DevToDevTest, ParametersKeepIntegersAndTextsAndWriteBoolsAsText) {
  Start(recording);
  service->InitializeSDK("player");
  Frame();
  recording.Complete();
  recording.Identifiers(1);
  AnalyticsParameters parameters;
  parameters.insert_or_assign("count", std::int32_t{3});
  parameters.insert_or_assign("big", std::int64_t{1} << 40);
  parameters.insert_or_assign("ratio", 0.5);
  parameters.insert_or_assign("scale", 1.5f);
  parameters.insert_or_assign("flag", true);
  parameters.insert_or_assign("name", std::string("x"));
  parameters.insert_or_assign("none", std::monostate{});
  service->LogEvent("event", parameters);
  ASSERT_EQ(recording.Events.size(), 1u);
  // The int32 3 arrives as an int64 and the float 1.5 as a double, which holds it exactly. The
  // double ratio and the valueless none are absent from the result.
  const Tavrin::DevToDevParameters expected{{"count", std::int64_t{3}},
                                            {"big", std::int64_t{1} << 40},
                                            {"scale", 1.5},
                                            {"flag", std::string("True")},
                                            {"name", std::string("x")}};
  EXPECT_EQ(recording.Events[0].second, expected);

  service->SetUserProperty("Environment", std::string("offline"));
  service->SetUserProperty("Level", std::int32_t{2});
  service->SetUserProperty("Ignored", true);
  service->SetUserProperty("AlsoIgnored", 0.25);
  EXPECT_EQ(recording.Card.size(), 2u);
}

// No Complete or Identifiers is played here: one frame after InitializeSDK the desktop platform
// has everything ready, id 0 is reported and the event logged before the start is let out.
TEST_F(DevToDevTest, TheDesktopSdkIsReadyAtOnceAndNothingStaysQueued) {
  Tavrin::DesktopDevToDevPlatform desktop;
  Start(desktop, R"("credentials":[{"platform":0,"key":""}])");
  service->LogEvent("before", std::nullopt);
  service->InitializeSDK("player");
  Frame();
  EXPECT_TRUE(service->IsSDKInitialized());
  EXPECT_TRUE(service->IsConfigInitialized());
  EXPECT_THAT(reported, ElementsAre(0));
  EXPECT_TRUE(logged.Contains("[DevToDev] LogEventInternal before"));
}

}  // namespace
}  // namespace Kestro

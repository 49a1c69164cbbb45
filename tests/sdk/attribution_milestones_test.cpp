/*
 * Feeds ad, purchase and game progress calls to the analytics sink and checks which milestone
 * events reach a recording attribution service. The fixture starts the shipped library over fake
 * platforms; Start then sets the remote configuration, restarts the core and initializes the sink,
 * after which a test reports its events. Stored preferences must be written before Start. Counts
 * and revenue add up over the calls of a test, so the order and the amounts decide the expected
 * list.
 */
#include "sdk/analytics/attribution_milestones.h"

#include "base/paths.h"
#include "recording_attribution.h"
#include "sdk/core/services.h"
#include "sdk/data/data_service.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class AttributionMilestonesTest : public Testing::SdkTest {
 protected:
  AttributionMilestonesTest() {
    // Clears the core before the shipped library is started with the fakes.
    Core::Reset();
    StartShippedLibrary({.Analytics = &analytics,
                         .RemoteConfig = &remoteConfig,
                         .Preferences = &preferences,
                         .Frames = &loop,
                         .SystemLanguage = "English"},
                        folder.Path() / "data", Tavrin::GeneratedFolder());
  }

  // The sink over a remote configuration that switches the revenue milestones on.
  void Start(Tavrin::RemoteConfigFetch remote = {.ChangedEntries = {{"AF_TRACKING_IMPRESSION", "true"}}}) {
    // Set before the core restarts, so the fetch made during the restart gets this answer. The
    // sink comes last, because it needs the core's services and data.
    remoteConfig.Answer = std::move(remote);
    Core::Deinitialize();
    Core::Initialize();
    sink.Initialize();
    ASSERT_TRUE(sink.IsDataLoaded());
  }

  Tavrin::FrameLoop loop;
  Tavrin::RecordingAnalyticsPlatform analytics;
  Tavrin::RecordingRemoteConfigPlatform remoteConfig;
  std::shared_ptr<Testing::RecordingAttribution> attribution = std::make_shared<Testing::RecordingAttribution>();
  // The function is evaluated when the sink calls it and hands out the recorder that the test
  // reads.
  AppsFlyerAnalyticsService sink{preferences, [this] { return attribution; }};
};

TEST_F(AttributionMilestonesTest, CountersSendTheirMilestonesOnceAndKeepTheirCounts) {
  Start();
  // Six ads pass the marks at 2 and 5, and the sixth sends nothing. Their revenue is 0, so no
  // revenue milestone mixes in.
  for (int ad = 0; ad < 6; ++ad) {
    sink.AdImpression("network", 0, "placement", "unit");
  }
  for (int train = 0; train < 10; ++train) {
    sink.SendTrain();
  }
  sink.LevelUp(4);
  sink.LevelUp(5);
  sink.ClaimBattlePassStage(0);
  sink.ClaimBattlePassStage(1);
  EXPECT_THAT(attribution->Events, ElementsAre("ads_watched_2", "ads_watched_5", "trains_sent_10", "player_level_4",
                                               "battle_pass_reward_1"));
  // The count goes on after the last milestone sent and is kept in the "Local" container.
  EXPECT_EQ(Core::Data()->GetProperty<std::int32_t>("Game-watchedAdsCounter", 0, "Local")->Value(), 6);
}

TEST_F(AttributionMilestonesTest, RevenuePassingAMilestoneSendsItOnceWhereTheSourceMayBeCounted) {
  Start();
  // The running sums are 0.05, 0.25 and 0.45. The second ad crosses 0.1, and its revenue event
  // comes before its count event; the third crosses nothing new. One purchase of 4.99 then passes
  // the marks at 1, 2 and 4 together, lowest first.
  sink.AdImpression("network", 0.05, "placement", "unit");
  sink.AdImpression("network", 0.2, "placement", "unit");
  sink.AdImpression("network", 0.2, "placement", "unit");
  sink.PurchaseSucceeded("4.99");
  EXPECT_THAT(attribution->Events, ElementsAre("ad_revenue_over_0_1", "ads_watched_2", "iap_revenue_over_1",
                                               "iap_revenue_over_2", "iap_revenue_over_4"));
  EXPECT_TRUE(logged.Contains("AdImpressionTracker :: IsAfWhitelisted :: source=>unknown :: isWhitelisted=>True"));
}

TEST_F(AttributionMilestonesTest, ARefusedSourceOrTheSwitchOffConsumesTheMilestoneUnsent) {
  preferences.SetString("Marvik_ad_source", "organic");
  // The source stands in both lists, and the refusal wins. "TRUE" in capitals also switches the
  // milestones on, as the event sent further down shows.
  Start({.ChangedEntries = {{"AF_TRACKING_IMPRESSION", "TRUE"},
                            {"AF_REVENUE_BLACKLIST", "organic, other"},
                            {"AF_REVENUE_WHITELIST", "organic"}}});
  sink.PurchaseSucceeded("1.5");
  EXPECT_THAT(attribution->Events, IsEmpty());

  auto& fetcher = Core::GetService<IFirebaseRemoteConfigService>()->Fetcher();
  // The new configuration has no lists, so the source may be counted again. Revenue rises from 1.5
  // to 2.5 and sends the mark at 2; the mark at 1 was used up while refused and does not come
  // back.
  fetcher.RemoteConfigLoadingSucceeded.Raise({{"AF_TRACKING_IMPRESSION", "TRUE"}});
  sink.PurchaseSucceeded("1");
  EXPECT_THAT(attribution->Events, ElementsAre("iap_revenue_over_2"));
}

TEST_F(AttributionMilestonesTest, DataArrivingAgainBindsOnceAndTheEndUnbindsAll) {
  Start();
  // The default container starts again, as after a profile switch.
  Core::Data()->Containers().ContainerInitializationSucceeded.Raise("Local");
  Core::Data()->Containers().ContainerInitializationSucceeded.Raise("Local");
  sink.Deinitialize();

  auto& fetcher = Core::GetService<IFirebaseRemoteConfigService>()->Fetcher();
  // Would refuse the source "unknown" if any handler were still bound. The event below is sent all
  // the same, so the sink no longer listens, even after the data arrived several times.
  fetcher.RemoteConfigLoadingSucceeded.Raise({{"AF_REVENUE_BLACKLIST", "unknown"}});
  sink.AdImpression("network", 0.2, "placement", "unit");
  EXPECT_THAT(attribution->Events, ElementsAre("ad_revenue_over_0_1"));
}

TEST_F(AttributionMilestonesTest, AStoredRevenueOfExactlyATenthCountsAsReached) {
  // The stored sum equals the mark, so it counts as passed in an earlier run. Going on to 0.11
  // must not send it again, which requires a comparison that includes equality.
  preferences.SetString("MV_LIFETIME_REVENUE", "0.1");
  Start();
  sink.AdImpression("network", 0.01, "placement", "unit");
  EXPECT_THAT(attribution->Events, IsEmpty());
}

}  // namespace
}  // namespace Ombrel

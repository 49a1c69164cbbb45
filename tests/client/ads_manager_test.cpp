#include "client/ads/ads_manager.h"

#include <gmock/gmock.h>

#include "client/ads/ads_analytics.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

class Names final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override { Sent.emplace_back(event->EventName()); }
  std::vector<std::string> Sent;
};

class AdsManagerTest : public testing::Test {
 protected:
  AdsManagerParts Parts() {
    return {.Ads = ads,
            .Store = store,
            .Clock = clock,
            .Analytics = analytics,
            .RemoteValue = [this](std::string_view key) -> std::optional<std::string> {
              const auto found = remote.find(std::string(key));
              return found == remote.end() ? std::nullopt : std::optional(found->second);
            },
            .Toast = [this](std::string_view text, AdToast) { toasts.emplace_back(text); },
            .PlayerLevel = [this] { return level; },
            .IsPayer = [this] { return payer; }};
  }

  int Rewarded(AdsManager& manager, const std::string& placement, const std::string& suffix = {}) {
    int runs = 0;
    manager.ShowAd(placement, [&runs] { ++runs; }, suffix);
    return runs;
  }

  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  RecordingAdsPlatform ads;
  Preferences store;
  Names analytics;
  std::map<std::string, std::string> remote;
  std::vector<std::string> toasts;
  std::int32_t level = 5;
  bool payer = false;
};

TEST_F(AdsManagerTest, CapsAPlacementPerWindowAcrossARestartAndCountsEachMineApart) {
  remote["RV_Speed_Up"] = "3/60";
  remote["RV_Replenish_Mine"] = "1/60";
  {
    AdsManager manager(Parts());
    for (int video = 0; video < 3; ++video) {
      EXPECT_EQ(Rewarded(manager, "RV_Speed_Up"), 1);
    }
    EXPECT_FALSE(manager.IsRewardedReady("RV_Speed_Up"));
    EXPECT_EQ(Rewarded(manager, "RV_Speed_Up"), 0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/NoAdAvailable"}));
    EXPECT_EQ(manager.GetNextResetTime("RV_Speed_Up"), clock.UtcNow() + TimeSpan::FromMinutes(60));
    EXPECT_EQ(Rewarded(manager, "RV_Replenish_Mine", "_12"), 1);
    EXPECT_FALSE(manager.IsRewardedReady("RV_Replenish_Mine", "_12"));
    EXPECT_TRUE(manager.IsRewardedReady("RV_Replenish_Mine", "_13"));
  }
  EXPECT_EQ(store.GetInt("RV_Replenish_Mine_12_AdsWatched"), 1);

  AdsManager restarted(Parts());
  clock.Advance(TimeSpan::FromMinutes(59));
  EXPECT_FALSE(restarted.IsRewardedReady("RV_Speed_Up"));
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_TRUE(restarted.IsRewardedReady("RV_Speed_Up"));
  EXPECT_EQ(restarted.GetNextResetTime("RV_Speed_Up"), clock.UtcNow() + TimeSpan::FromMinutes(60));
  // A clock set back leaves the window as it was.
  clock.Advance(TimeSpan::FromHours(-5));
  EXPECT_TRUE(restarted.IsRewardedReady("RV_Speed_Up"));
  EXPECT_EQ(std::count(analytics.Sent.begin(), analytics.Sent.end(), "Rewarded"), 4);
}

TEST_F(AdsManagerTest, ReadsTheCapOrRunsUncappedWithTheReasonLogged) {
  struct Case {
    std::optional<std::string> Value;
    PlacementConfig Expected;
    std::size_t Errors;
  };
  for (const Case& row : {Case{std::nullopt, {1, 0}, 0}, Case{"2/30", {2, 30}, 0}, Case{"0/0", {0, 0}, 0},
                          Case{"5", {1, 0}, 1}, Case{"1/2/3", {1, 0}, 1}, Case{"a/30", {1, 0}, 1}}) {
    remote.clear();
    if (row.Value) {
      remote["RV_Achievement"] = *row.Value;
    }
    Tavrin::Testing::ReportedErrors errors;
    AdsManager manager(Parts());
    EXPECT_EQ(manager.GetPlacementConfig("RV_Achievement"), row.Expected) << row.Value.value_or("none");
    EXPECT_EQ(errors.Take().size(), row.Errors) << row.Value.value_or("none");
  }
  remote["RV_Achievement"] = "0/0";
  AdsManager never(Parts());
  EXPECT_FALSE(never.IsRewardedReady("RV_Achievement"));
  EXPECT_EQ(never.GetNextResetTime("RV_Achievement"), clock.UtcNow());
  EXPECT_EQ(AdsManager::GetValidParameterName("Gem Pack (Large)"), "Gem_Pack_Large");
}

TEST_F(AdsManagerTest, AVideoThatIsNotWatchedToTheEndGivesNothingAndIsOfferedAgainOnceReady) {
  AdsManager manager(Parts());
  ads.LoadError = "none loaded";
  EXPECT_FALSE(manager.IsRewardedReady("RV_ChestVideo"));
  ads.LoadError.clear();
  EXPECT_TRUE(manager.IsRewardedReady("RV_ChestVideo"));

  ads.Outcome = {.WasSuccess = true, .WasRewarded = false};
  EXPECT_EQ(Rewarded(manager, "RV_ChestVideo"), 0);
  ads.Outcome = {.WasSuccess = false, .Error = "network"};
  // An interstitial asked for before must not hear of the video's failure.
  remote["interstitial_shop"] = "true";
  int interstitialCalls = 0;
  manager.ShowInterstitial("interstitial", "shop", [&](bool) { ++interstitialCalls; });
  EXPECT_EQ(interstitialCalls, 1);
  EXPECT_EQ(Rewarded(manager, "RV_ChestVideo"), 0);
  EXPECT_EQ(interstitialCalls, 1);
  EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/Cancelled", "UI/Toasts/Ads/VideoFailed"}));
  EXPECT_TRUE(analytics.Sent.empty());
}

TEST_F(AdsManagerTest, AnInterstitialPassesEveryGateAndCallsBackExactlyOnce) {
  remote["interstitial_depot"] = "TRUE";
  AdsManager manager(Parts());
  std::vector<bool> heard;
  const auto ask = [&] {
    manager.ShowInterstitial("interstitial", "depot", [&](bool shown) { heard.push_back(shown); });
  };

  ask();  // within the cooldown that starts with the game
  clock.Advance(TimeSpan::FromSeconds(180));
  ask();
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(analytics.Sent, (std::vector<std::string>{"InterstitialStart", "InterstitialClose"}));
  clock.Advance(TimeSpan::FromSeconds(179));
  ask();  // within the cooldown of the last one
  clock.Advance(TimeSpan::FromSeconds(1));
  ads.Outcome = {.WasSuccess = false, .Error = "no fill"};
  ask();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, false}));
  ASSERT_EQ(ads.Shows.size(), 2);

  ads.Outcome = {.WasSuccess = true};
  payer = true;
  ask();
  payer = false;
  level = 2;
  ask();
  remote["interstitial_level"] = "2";
  ask();
  remote["interstitial_depot"] = "maybe";
  ask();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, false, false, false, true, false}));
  EXPECT_FALSE(manager.IsAnyInterstitialEnabled());
  remote["interstitial_quest_Log"] = "true";
  EXPECT_TRUE(manager.IsAnyInterstitialEnabled());
}

TEST_F(AdsManagerTest, AnExperimentsOwnValueComesBeforeTheRemoteConfigurationAndItsDefaultDoesNot) {
  std::map<std::string, ExperimentValue> experiment;
  AdsManagerParts parts = Parts();
  parts.ExperimentValue = [&](std::string_view key) -> std::optional<ExperimentValue> {
    const auto found = experiment.find(std::string(key));
    return found == experiment.end() ? std::nullopt : std::optional(found->second);
  };
  AdsManager manager(std::move(parts));
  clock.Advance(TimeSpan::FromSeconds(180));
  remote["interstitial_shop"] = "true";
  experiment["interstitial_shop"] = {"false", ExperimentValueSource::Remote};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
  experiment["interstitial_shop"] = {"false", ExperimentValueSource::Defaults};
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));

  // The experiment's cooldown and level, each over the remote configuration's.
  remote["interstitial_cd"] = "60";
  experiment["interstitial_cd"] = {"600", ExperimentValueSource::Remote};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
  experiment["interstitial_cd"].Source = ExperimentValueSource::Empty;
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));
  remote["interstitial_level"] = "9";
  experiment["interstitial_level"] = {"5", ExperimentValueSource::Remote};
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));
  experiment["interstitial_level"] = {"5", ExperimentValueSource::Defaults};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
}

TEST_F(AdsManagerTest, OnTheDesktopNoVideoIsOfferedAndAnInterstitialAnswersFalseAtOnce) {
  DesktopAdsPlatform desktop;
  AdsManagerParts parts = Parts();
  AdsManager manager({.Ads = desktop,
                      .Store = store,
                      .Clock = clock,
                      .Analytics = analytics,
                      .RemoteValue = parts.RemoteValue,
                      .Toast = parts.Toast,
                      .PlayerLevel = parts.PlayerLevel,
                      .IsPayer = parts.IsPayer});
  EXPECT_EQ(Rewarded(manager, "RV_FortuneWheelFreeToken"), 0);
  EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/NoAdAvailable"}));
  remote["interstitial_shop"] = "true";
  clock.Advance(TimeSpan::FromMinutes(5));
  std::vector<bool> heard;
  manager.ShowInterstitial("interstitial", "shop", [&](bool shown) { heard.push_back(shown); });
  EXPECT_EQ(heard, (std::vector<bool>{false}));
  // An uncapped placement's window starts again at every test, without a write of the preferences each time.
  EXPECT_FALSE(store.HasKey("RV_FortuneWheelFreeToken_LastReset"));
  EXPECT_FALSE(store.HasUnsavedChanges());
}

}  // namespace
}  // namespace Tavrin::Lumex

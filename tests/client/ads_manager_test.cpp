/*
 * Runs the ads manager against a recording ads provider, with a clock, preferences, remote values
 * and player state that the tests set by hand. A request goes from the manager through the ads
 * unit to the provider, whose scripted fill and outcome come back as a callback, a toast and
 * analytics events. Two times are kept apart: frames of the loop let units load and retry, while
 * the manual clock moves caps and cooldowns. Tests therefore run frames before they expect a
 * loaded ad, and advance the clock before they expect a cooldown to be over.
 */
#include "client/ads/ads_manager.h"

#include <gmock/gmock.h>

#include "client/ads/ads_analytics.h"
#include "engine/scene/frame_loop.h"
#include "sdk/ads/marvik.h"
#include "support/recording_ads.h"
#include "support/reported_errors.h"

namespace Tavrin::Lumex {
namespace {

// Keeps the event names in the order sent, so that tests can compare the whole list or count one
// name.
class Names final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent> event) override { Sent.emplace_back(event->EventName()); }
  std::vector<std::string> Sent;
};

class AdsManagerTest : public testing::Test {
 protected:
  // The callbacks read the fixture's members when they are called, so a test can change remote,
  // level or payer after the manager is built. Calling this again gives a second manager over the
  // same store, which is how a restart is played.
  AdsManagerParts Parts() {
    return {.Store = store,
            .Clock = clock,
            .Analytics = analytics,
            .RemoteValue = [this](std::string_view key) -> std::optional<std::string> {
              // A missing key gives no value at all, which the manager must tell apart from a
              // value it cannot read.
              const auto found = remote.find(std::string(key));
              return found == remote.end() ? std::nullopt : std::optional(found->second);
            },
            .Toast = [this](std::string_view text, AdToast) { toasts.emplace_back(text); },
            .PlayerLevel = [this] { return level; },
            .IsPayer = [this] { return payer; }};
  }

  // Returns how often the reward callback ran. The callback holds a reference to the local
  // counter, so it has to come before the frames below are over.
  int Rewarded(AdsManager& manager, const std::string& placement, const std::string& suffix = {}) {
    int runs = 0;
    manager.ShowAd(placement, [&runs] { ++runs; }, suffix);
    // The unit loads its next video after its delay.
    Run(0.6);
    return runs;
  }

  // Frames of the ads units, which load their first ad one frame after the start.
  void Run(double seconds) {
    // Any positive time runs at least one frame; 0.1 seconds is about six. The manual clock stands
    // still meanwhile, so this ends no cooldown and no window.
    for (double left = seconds; left > 0; left -= 1.0 / 60) {
      loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    }
  }

  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  // Declared before the stack, which is built on it and has to be destroyed first.
  FrameLoop loop;
  std::optional<Tavrin::Testing::RecordingAds> stack;
  // Refers to the object inside the optional. A test that resets the stack must not use it while
  // the stack is empty; such tests work with the object they create in its place.
  Tavrin::Testing::RecordingAds& ads = stack.emplace(loop);
  Preferences store;
  Names analytics;
  std::map<std::string, std::string> remote;
  std::vector<std::string> toasts;
  std::int32_t level = 5;
  bool payer = false;
};

TEST_F(AdsManagerTest, CapsAPlacementPerWindowAcrossARestartAndCountsEachMineApart) {
  Run(0.1);
  // Three videos in 60 minutes.
  remote["RV_Speed_Up"] = "3/60";
  remote["RV_Replenish_Mine"] = "1/60";
  {
    // The scope ends this manager, so the one built later can know of the watched videos only from
    // the store.
    AdsManager manager(Parts());
    for (int video = 0; video < 3; ++video) {
      EXPECT_EQ(Rewarded(manager, "RV_Speed_Up"), 1);
    }
    EXPECT_FALSE(manager.IsRewardedReady("RV_Speed_Up"));
    // The fourth request is refused: no reward, and a toast instead.
    EXPECT_EQ(Rewarded(manager, "RV_Speed_Up"), 0);
    EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/NoAdAvailable"}));
    // The clock has not moved since the first video, so the window ends a full 60 minutes from
    // now.
    EXPECT_EQ(manager.GetNextResetTime("RV_Speed_Up"), clock.UtcNow() + TimeSpan::FromMinutes(60));
    // The suffix gives mine 12 a count of its own, while the cap is still the one set for the
    // placement without a suffix. Mine 13 is untouched by it.
    EXPECT_EQ(Rewarded(manager, "RV_Replenish_Mine", "_12"), 1);
    EXPECT_FALSE(manager.IsRewardedReady("RV_Replenish_Mine", "_12"));
    EXPECT_TRUE(manager.IsRewardedReady("RV_Replenish_Mine", "_13"));
  }
  EXPECT_EQ(store.GetInt("RV_Replenish_Mine_12_AdsWatched"), 1);

  AdsManager restarted(Parts());
  clock.Advance(TimeSpan::FromMinutes(59));
  EXPECT_FALSE(restarted.IsRewardedReady("RV_Speed_Up"));
  // The 60th minute is already outside the window: at 59 the placement is still capped, and at 60
  // a new window begins that ends 60 minutes later.
  clock.Advance(TimeSpan::FromMinutes(1));
  EXPECT_TRUE(restarted.IsRewardedReady("RV_Speed_Up"));
  EXPECT_EQ(restarted.GetNextResetTime("RV_Speed_Up"), clock.UtcNow() + TimeSpan::FromMinutes(60));
  // A clock set back leaves the window as it was.
  clock.Advance(TimeSpan::FromHours(-5));
  EXPECT_TRUE(restarted.IsRewardedReady("RV_Speed_Up"));
  // Three speed-ups and one mine; the refused fourth video sends no event.
  EXPECT_EQ(std::count(analytics.Sent.begin(), analytics.Sent.end(), "Rewarded"), 4);
}

TEST_F(AdsManagerTest, ReadsTheCapOrRunsUncappedWithTheReasonLogged) {
  struct Case {
    std::optional<std::string> Value;
    PlacementConfig Expected;
    std::size_t Errors;
  };
  // The expected pair is the number of videos and the window in minutes. A missing value gives {1,
  // 0} silently, while a malformed one gives the same pair and one reported error. A window of 0
  // minutes is over at once, so one video per window caps nothing. "0/0" is well formed and allows
  // no video.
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
  // With a cap of zero even a window that is over leaves the placement closed, and a length of 0
  // minutes puts the next reset at the present time.
  AdsManager never(Parts());
  EXPECT_FALSE(never.IsRewardedReady("RV_Achievement"));
  EXPECT_EQ(never.GetNextResetTime("RV_Achievement"), clock.UtcNow());
  // Spaces become underscores and the parentheses are dropped.
  EXPECT_EQ(AdsManager::GetValidParameterName("Gem Pack (Large)"), "Gem_Pack_Large");
}

TEST_F(AdsManagerTest, AVideoThatIsNotWatchedToTheEndGivesNothingAndIsOfferedAgainOnceReady) {
  AdsManager manager(Parts());
  // Set before the first frames run, so that the unit's very first load finds nothing.
  ads.Rewarded().Fill = Tavrin::Testing::AdFill::NoFill;
  Run(0.1);
  EXPECT_FALSE(manager.IsRewardedReady("RV_ChestVideo"));
  // The next load comes with the unit's retry, not with the next test.
  ads.Rewarded().Fill = Tavrin::Testing::AdFill::Fills;
  EXPECT_FALSE(manager.IsRewardedReady("RV_ChestVideo"));
  // Long enough for the unit's retry delay to pass.
  Run(0.5);
  EXPECT_TRUE(manager.IsRewardedReady("RV_ChestVideo"));

  ads.Rewarded().Outcome = Tavrin::Testing::AdOutcome::Cancel;
  EXPECT_EQ(Rewarded(manager, "RV_ChestVideo"), 0);
  ads.Rewarded().Outcome = Tavrin::Testing::AdOutcome::DisplayFailed;
  // An interstitial asked for before must not hear of the video's failure.
  remote["interstitial_shop"] = "true";
  int interstitialCalls = 0;
  // The clock has not moved since the manager was built, so the opening cooldown refuses this
  // request and its callback is answered on the spot. The count must then stay at 1 when the video
  // fails.
  manager.ShowInterstitial("interstitial", "shop", [&](bool) { ++interstitialCalls; });
  EXPECT_EQ(interstitialCalls, 1);
  EXPECT_EQ(Rewarded(manager, "RV_ChestVideo"), 0);
  EXPECT_EQ(interstitialCalls, 1);
  EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/Cancelled", "UI/Toasts/Ads/VideoFailed"}));
  EXPECT_TRUE(analytics.Sent.empty());
}

// Each way a video can end, from the provider through the unit and the facade to the manager's toast and callback.
TEST_F(AdsManagerTest, EachOutcomeOfAVideoReachesItsToastItsCallbackAndTheFacadesEvents) {
  using Tavrin::Testing::AdFill;
  using Tavrin::Testing::AdOutcome;
  // Fill and Outcome tell the provider what to do; the other members are what must come of it.
  struct Case {
    std::string Name;
    AdFill Fill;
    AdOutcome Outcome;
    int Rewards;
    std::vector<std::string> Toasts;
    std::vector<std::string> Events;
  };
  // A display failure, a video hidden unshown and a provider that throws look alike to the player:
  // the same toast and a single fail event. Without a fill nothing is shown, so the facade raises
  // no event and the outcome in that row plays no part.
  const std::vector<Case> cases = {
      {"reward", AdFill::Fills, AdOutcome::Reward, 1, {}, {"display", "success"}},
      {"cancel", AdFill::Fills, AdOutcome::Cancel, 0, {"UI/Toasts/Ads/Cancelled"}, {"display", "cancel"}},
      {"display failed", AdFill::Fills, AdOutcome::DisplayFailed, 0, {"UI/Toasts/Ads/VideoFailed"}, {"fail"}},
      {"hidden unshown", AdFill::Fills, AdOutcome::HiddenUnshown, 0, {"UI/Toasts/Ads/VideoFailed"}, {"fail"}},
      {"throw", AdFill::Fills, AdOutcome::Throw, 0, {"UI/Toasts/Ads/VideoFailed"}, {"fail"}},
      {"no fill", AdFill::NoFill, AdOutcome::Reward, 0, {"UI/Toasts/Ads/NoAdAvailable"}, {}},
  };
  for (const Case& row : cases) {
    stack.reset();
    // The fill is handed over at construction, so that the first load already follows it.
    Tavrin::Testing::RecordingAds& videos =
        stack.emplace(loop, Tavrin::Testing::RecordingAdsOptions{.RewardedFill = row.Fill});
    videos.Rewarded().Outcome = row.Outcome;
    Run(0.1);
    std::vector<std::string> events;
    using Kestro::Marvik;
    // The handlers write to this row's list. The subscriptions are declared after it and so are
    // released before it, ahead of the next row.
    auto display = Marvik::VideoDisplayEvent.Subscribe([&] { events.emplace_back("display"); });
    auto success = Marvik::VideoSuccessEvent.Subscribe([&] { events.emplace_back("success"); });
    auto cancel = Marvik::VideoCancelEvent.Subscribe([&] { events.emplace_back("cancel"); });
    auto fail = Marvik::VideoFailEvent.Subscribe([&] { events.emplace_back("fail"); });
    toasts.clear();
    analytics.Sent.clear();
    AdsManager manager(Parts());
    EXPECT_EQ(Rewarded(manager, "RV_Level_Up_Claim"), row.Rewards) << row.Name;
    EXPECT_EQ(toasts, row.Toasts) << row.Name;
    EXPECT_EQ(events, row.Events) << row.Name;
    EXPECT_EQ(std::count(analytics.Sent.begin(), analytics.Sent.end(), "Rewarded"), row.Rewards) << row.Name;
    // Whatever the outcome, the unit is ready for the next video once it loads one.
    videos.Rewarded().Fill = AdFill::Fills;
    videos.Rewarded().Outcome = AdOutcome::Reward;
    // A full second leaves room for the retry that the row without a fill needs.
    Run(1);
    EXPECT_EQ(Rewarded(manager, "RV_Level_Up_Claim"), 1) << row.Name;
  }
}

// Each way an interstitial can end answers the caller once: true only for one shown and closed.
TEST_F(AdsManagerTest, EachOutcomeOfAnInterstitialAnswersItsCallerOnce) {
  using Tavrin::Testing::AdFill;
  using Tavrin::Testing::AdOutcome;
  struct Case {
    std::string Name;
    AdOutcome Outcome;
    bool Shown;
  };
  remote["interstitial_shop"] = "true";
  for (const Case& row :
       {Case{"closed", AdOutcome::Reward, true}, Case{"display failed", AdOutcome::DisplayFailed, false},
        Case{"hidden unshown", AdOutcome::HiddenUnshown, false}, Case{"throw", AdOutcome::Throw, false}}) {
    // Gives the unit time to load its next ad after the one used up by the row before.
    Run(0.6);
    ads.Interstitial().Outcome = row.Outcome;
    AdsManager manager(Parts());
    // A new manager starts with a cooldown of its own, so it has to pass in each row.
    clock.Advance(TimeSpan::FromSeconds(180));
    std::vector<bool> heard;
    manager.ShowInterstitial("interstitial", "shop", [&](bool shown) { heard.push_back(shown); });
    Run(0.1);
    // Comparing the whole list checks the number of answers along with the answer: a second call
    // would make it longer.
    EXPECT_EQ(heard, std::vector<bool>{row.Shown}) << row.Name;
  }
  // With ads switched off, or with no unit at all, the caller hears false at once.
  Kestro::Marvik::DisableAds(false);
  AdsManager off(Parts());
  clock.Advance(TimeSpan::FromSeconds(180));
  std::vector<bool> heard;
  off.ShowInterstitial("interstitial", "shop", [&](bool shown) { heard.push_back(shown); });
  EXPECT_EQ(heard, std::vector<bool>{false});
  // One show for each of the four rows; the request made with ads off did not reach the provider.
  EXPECT_EQ(ads.Interstitial().Shows.size(), 4U);
}

TEST_F(AdsManagerTest, AnInterstitialPassesEveryGateAndCallsBackExactlyOnce) {
  Run(0.1);
  // The switch is read without regard to case.
  remote["interstitial_depot"] = "TRUE";
  AdsManager manager(Parts());
  std::vector<bool> heard;
  const auto ask = [&] {
    manager.ShowInterstitial("interstitial", "depot", [&](bool shown) { heard.push_back(shown); });
  };

  ask();  // within the cooldown that starts with the game
  // Exactly 180 seconds is enough, as the 179 further down is not.
  clock.Advance(TimeSpan::FromSeconds(180));
  ask();
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));
  EXPECT_EQ(analytics.Sent, (std::vector<std::string>{"InterstitialStart", "InterstitialClose"}));
  clock.Advance(TimeSpan::FromSeconds(179));
  ask();  // within the cooldown of the last one
  clock.Advance(TimeSpan::FromSeconds(1));
  // The gates are open by now, 180 seconds after the last ad, so this false comes from the
  // provider. The failed display counts as a show there but starts no new cooldown: a later
  // request succeeds without the clock moving.
  ads.Interstitial().Outcome = Tavrin::Testing::AdOutcome::DisplayFailed;
  ask();
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, false}));
  ASSERT_EQ(ads.Interstitial().Shows.size(), 2);

  // With the provider willing again, the refusals that follow come from the manager's own gates.
  ads.Interstitial().Outcome = Tavrin::Testing::AdOutcome::Reward;
  payer = true;
  ask();
  payer = false;
  // Level 5 passed without a configured minimum and level 2 does not; a remote minimum of 2 then
  // lets it through.
  level = 2;
  ask();
  remote["interstitial_level"] = "2";
  ask();
  // A value that is neither true nor false counts as off: with this as the one switch set, no
  // interstitial is enabled.
  remote["interstitial_depot"] = "maybe";
  ask();
  // In order: opening cooldown, shown, second cooldown, failed display, payer, low level, shown at
  // the lowered level, unreadable switch.
  EXPECT_EQ(heard, (std::vector<bool>{false, true, false, false, false, false, true, false}));
  EXPECT_FALSE(manager.IsAnyInterstitialEnabled());
  remote["interstitial_quest_Log"] = "true";
  EXPECT_TRUE(manager.IsAnyInterstitialEnabled());
}

TEST_F(AdsManagerTest, AnExperimentsOwnValueComesBeforeTheRemoteConfigurationAndItsDefaultDoesNot) {
  std::map<std::string, ExperimentValue> experiment;
  AdsManagerParts parts = Parts();
  // Has to be set before the parts are moved into the manager. It reads the map at each call, so
  // later changes to the experiment take effect at once.
  parts.ExperimentValue = [&](std::string_view key) -> std::optional<ExperimentValue> {
    const auto found = experiment.find(std::string(key));
    return found == experiment.end() ? std::nullopt : std::optional(found->second);
  };
  AdsManager manager(std::move(parts));
  clock.Advance(TimeSpan::FromSeconds(180));
  remote["interstitial_shop"] = "true";
  // A value from the Remote source overrides the configured "true"; the same "false" from Defaults
  // is passed over.
  experiment["interstitial_shop"] = {"false", ExperimentValueSource::Remote};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
  experiment["interstitial_shop"] = {"false", ExperimentValueSource::Defaults};
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));

  // The experiment's cooldown and level, each over the remote configuration's.
  remote["interstitial_cd"] = "60";
  // 180 seconds have passed since the manager was built: enough for the configured 60, too few for
  // the experiment's 600.
  experiment["interstitial_cd"] = {"600", ExperimentValueSource::Remote};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
  // An Empty source is passed over even though the value still reads "600", so the 60 applies
  // again.
  experiment["interstitial_cd"].Source = ExperimentValueSource::Empty;
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));
  // The player is at level 5, so the configured 9 refuses and the experiment's 5 allows.
  remote["interstitial_level"] = "9";
  experiment["interstitial_level"] = {"5", ExperimentValueSource::Remote};
  EXPECT_TRUE(manager.CanShowInterstitial("interstitial", "shop"));
  experiment["interstitial_level"] = {"5", ExperimentValueSource::Defaults};
  EXPECT_FALSE(manager.CanShowInterstitial("interstitial", "shop"));
}

TEST_F(AdsManagerTest, OnTheDesktopNoVideoIsOfferedAndAnInterstitialAnswersFalseAtOnce) {
  // No provider at all, as the desktop ships.
  stack.reset();
  // Built after the fixture's own ads are gone, so that no provider is left to answer.
  Tavrin::Testing::RecordingAds desktop(loop, {.Rewarded = false, .Interstitial = false, .Banner = false});
  Run(0.1);
  AdsManager manager(Parts());
  EXPECT_EQ(Rewarded(manager, "RV_FortuneWheelFreeToken"), 0);
  EXPECT_EQ(toasts, (std::vector<std::string>{"UI/Toasts/Ads/NoAdAvailable"}));
  remote["interstitial_shop"] = "true";
  // Well past the cooldown, so the false below comes from the missing unit.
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

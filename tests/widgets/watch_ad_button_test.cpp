/*
 * Puts a watch button and its ads manager on a recording ad platform and checks when the button
 * takes input, what its timer shows and when videos are loaded. Two times run side by side: the
 * manual clock, moved by hand, governs the placement's window, while the loop's own time, moved by
 * running frames, governs the loading of videos. The tests call UpdateResetTime and OnTimerTick
 * themselves, so a show or a wait reaches the button through these calls.
 */
#include "widgets/controls/watch_ad_button.h"

#include <gmock/gmock.h>

#include "client/ads/ads_analytics.h"
#include "sdk/ads/ad_controllers.h"
#include "support/interface_fixture.h"
#include "support/recording_ads.h"

namespace Tavrin::Lumex {
namespace {

// The interface is abstract, so the manager can only refer to this object, not hold a copy; both
// tests declare it before the manager, and it therefore outlives it.
class NoAnalytics final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent>) override {}
};

TEST(WatchAdButton, WaitsForThePlacementsWindowAndThenTakesInputAgain) {
  Testing::Interface ui;
  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  Tavrin::Testing::RecordingAds platform(ui.loop);
  Preferences store;
  NoAnalytics analytics;
  AdsManager ads({.Store = store,
                  .Clock = clock,
                  .Analytics = analytics,
                  .RemoteValue = [](std::string_view key) -> std::optional<std::string> {
                    // One watched video starts a window of two minutes under this value, as the
                    // 02:00 below shows. The lookup answers to the bare placement name, so the
                    // suffix _7 is not part of the key asked for.
                    return key == "RV_Replenish_Mine" ? std::optional<std::string>("1/2") : std::nullopt;
                  },
                  .Toast = [](std::string_view, AdToast) {},
                  .PlayerLevel = [] { return 5; },
                  .IsPayer = [] { return false; }});
  auto& button = ui.loop.Instantiate("WatchAdButton", &ui.canvas).Require<WatchAdButtonComponent>();
  ui.Frames();
  ASSERT_EQ(platform.Rewarded().Prepares.size(), 1U) << "the unit loads its first video a frame after the start";
  button.Initialize(ads, clock, "RV_Replenish_Mine", "_7");
  EXPECT_TRUE(button.watchAdButton->Control().Interactable());
  EXPECT_FALSE(button.watchAdTimer->Object().ActiveSelf());

  ads.ShowAd("RV_Replenish_Mine", [] {}, "_7");
  button.UpdateResetTime();
  EXPECT_FALSE(button.watchAdButton->Control().Interactable());
  button.OnTimerTick();
  EXPECT_EQ(button.watchAdTimer->amount->Text(), "02:00");
  // 120 s less 30 s leaves 90 s, shown as 01:30.
  clock.Advance(TimeSpan::FromSeconds(30));
  button.OnTimerTick();
  EXPECT_EQ(button.watchAdTimer->amount->Text(), "01:30");

  // 30 + 90 = 120 s is exactly the window: with nothing left to wait, the window counts as over.
  clock.Advance(TimeSpan::FromSeconds(90));
  button.OnTimerTick();
  EXPECT_TRUE(button.watchAdButton->Control().Interactable());
  EXPECT_FALSE(button.watchAdTimer->Object().ActiveSelf());
}

// A Watch button asks for its placement's video at every frame while the screen stands. Without a fill, the rewarded
// unit still loads only on its own retries, 500 ms after the first failure and twice as long each time up to 128 s.
TEST(WatchAdButton, HeldOpenForTenMinutesWithoutAVideoLoadsOnlyAtTheUnitsRetries) {
  Testing::Interface ui;
  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  Tavrin::Testing::RecordingAds platform(ui.loop, {.RewardedFill = Tavrin::Testing::AdFill::NoFill});
  std::vector<double> loads;
  // Subscribed before the manager exists, so the first load is recorded along with the retries.
  auto preparing = platform.Rewarded().StateChanged.Subscribe([&](Ombrel::AdState state) {
    if (state == Ombrel::AdState::Preparing) {
      loads.push_back(ui.loop.Time().RealTime);
    }
  });
  Preferences store;
  NoAnalytics analytics;
  std::vector<std::string> toasts;
  AdsManager ads({.Store = store,
                  .Clock = clock,
                  .Analytics = analytics,
                  .RemoteValue = [](std::string_view) -> std::optional<std::string> { return std::nullopt; },
                  .Toast = [&](std::string_view text, AdToast) { toasts.emplace_back(text); },
                  .PlayerLevel = [] { return 5; },
                  .IsPayer = [] { return false; }});
  auto& button = ui.loop.Instantiate("WatchAdButton", &ui.canvas).Require<WatchAdButtonComponent>();
  button.Initialize(ads, clock, "RV_Speed_Up", "");
  // 600 s of frames. The waits from 0.5 s to 64 s add up to 127.5 s and three of 128 s bring that
  // to 511.5 s; a fourth would end near 639.5 s. That makes the first load and 11 retries, 12 in
  // all.
  for (int frame = 0; frame < 60 * 600; ++frame) {
    ui.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    button.UpdateResetTime();
  }
  ASSERT_EQ(loads.size(), 12U) << testing::PrintToString(loads);
  std::vector<int> waits;
  for (std::size_t load = 1; load < loads.size(); ++load) {
    // Rounded to the frame that ends each wait.
    waits.push_back(static_cast<int>(std::lround((loads[load] - loads[load - 1]) * 1000 / 50) * 50));
  }
  EXPECT_EQ(waits, (std::vector<int>{500, 1000, 2000, 4000, 8000, 16000, 32000, 64000, 128000, 128000, 128000}));
  // Nothing to count down to: the button looks refused, and its screen's tick does not make it look usable.
  EXPECT_TRUE(button.watchAdButton->IsRefused());
  EXPECT_EQ(button.watchAdButton->Refusal(), NoAdAvailableText);
  button.OnTimerTick();
  EXPECT_TRUE(button.watchAdButton->IsRefused());
  EXPECT_FALSE(button.watchAdTimer->Object().ActiveSelf());

  // A fill at the next retry readies the button; watching it starts the delays over from 500 ms.
  platform.Rewarded().Fill = Tavrin::Testing::AdFill::Fills;
  // 130 s outlasts the longest wait of 128 s, so one retry is sure to fall within the loop.
  for (int frame = 0; frame < 60 * 130 && button.watchAdButton->IsRefused(); ++frame) {
    ui.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    button.UpdateResetTime();
  }
  ASSERT_FALSE(button.watchAdButton->IsRefused());
  ASSERT_TRUE(button.watchAdButton->Control().Interactable());
  // Set before the show, so that the load following this video fails and a retry has to come.
  platform.Rewarded().Fill = Tavrin::Testing::AdFill::NoFill;
  int rewards = 0;
  ads.ShowAd("RV_Speed_Up", [&] { ++rewards; });
  // No frame has run since ShowAd, so the reward was given within the call.
  EXPECT_EQ(rewards, 1);
  const std::size_t before = loads.size();
  // The load comes at about 0.5 s and its retry at about 1 s; the next wait is a full second and
  // ends outside this run. Had the delay stayed at 128 s, only one load would be counted.
  for (int frame = 0; frame < 60 * 2; ++frame) {
    ui.loop.RunFrame(TimeSpan::FromSeconds(1.0 / 60));
    button.UpdateResetTime();
  }
  EXPECT_EQ(loads.size(), before + 2) << "the load half a second after the video, and its first retry";
  EXPECT_TRUE(toasts.empty());
}

}  // namespace
}  // namespace Tavrin::Lumex

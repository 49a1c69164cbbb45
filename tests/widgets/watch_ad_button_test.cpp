#include "widgets/watch_ad_button.h"

#include <gmock/gmock.h>

#include "client/ads/ads_analytics.h"
#include "interface_fixture.h"

namespace Tavrin::Lumex {
namespace {

class NoAnalytics final : public IGameAnalytics {
 public:
  void SendEvent(std::shared_ptr<Kestro::AAnalyticsEvent>) override {}
};

TEST(WatchAdButton, WaitsForThePlacementsWindowAndThenTakesInputAgain) {
  Testing::Interface ui;
  ManualClock clock{DateTime::FromUnixSeconds(1'800'000'000)};
  RecordingAdsPlatform platform;
  Preferences store;
  NoAnalytics analytics;
  AdsManager ads({.Ads = platform,
                  .Store = store,
                  .Clock = clock,
                  .Analytics = analytics,
                  .RemoteValue = [](std::string_view key) -> std::optional<std::string> {
                    return key == "RV_Replenish_Mine" ? std::optional<std::string>("1/2") : std::nullopt;
                  },
                  .Toast = [](std::string_view, AdToast) {},
                  .PlayerLevel = [] { return 5; },
                  .IsPayer = [] { return false; }});
  auto& button = ui.loop.Instantiate("WatchAdButton", &ui.canvas).Require<WatchAdButtonComponent>();
  ui.Frames();
  button.Initialize(ads, clock, "RV_Replenish_Mine", "_7");
  EXPECT_TRUE(button.watchAdButton->Control().Interactable());
  EXPECT_FALSE(button.watchAdTimer->Object().ActiveSelf());

  ads.ShowAd("RV_Replenish_Mine", [] {}, "_7");
  button.UpdateResetTime();
  EXPECT_FALSE(button.watchAdButton->Control().Interactable());
  button.OnTimerTick();
  EXPECT_EQ(button.watchAdTimer->amount->Text(), "02:00");
  clock.Advance(TimeSpan::FromSeconds(30));
  button.OnTimerTick();
  EXPECT_EQ(button.watchAdTimer->amount->Text(), "01:30");

  clock.Advance(TimeSpan::FromSeconds(90));
  button.OnTimerTick();
  EXPECT_TRUE(button.watchAdButton->Control().Interactable());
  EXPECT_FALSE(button.watchAdTimer->Object().ActiveSelf());
}

}  // namespace
}  // namespace Tavrin::Lumex

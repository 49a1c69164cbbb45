/*
 * Subscribes to the ad events of two implementations of the mediation and checks what each call
 * brings back. The desktop one has answered by the time a call returns, so its results are read
 * with no wait between. The recording one reports nothing for a load until the test plays the fill
 * and the show, and it keeps a text of the calls made to it.
 */
#include "platform/services/max_sdk.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

// The desktop's mediation: started at once, and each kind's load, a banner's creation included, fails at once for
// want of a fill, so that nothing waits for an ad that cannot come.
TEST(DesktopMaxSdk, StartsAtOnceAndFailsEveryLoadAtOnce) {
  DesktopMaxSdk sdk;
  int started = 0;
  const auto reported = sdk.Callbacks.OnSdkInitializedEvent.Subscribe(
      [&](const MaxSdkConfiguration& configuration) { started += configuration.IsSuccessfullyInitialized ? 1 : 0; });
  sdk.InitializeSdk();
  // A report without success adds 0, so 1 means that a single successful report came before
  // InitializeSdk returned.
  EXPECT_EQ(started, 1);
  EXPECT_TRUE(sdk.IsInitialized());

  for (const MaxAdKind kind : {MaxAdKind::Interstitial, MaxAdKind::Rewarded, MaxAdKind::AppOpen, MaxAdKind::Banner}) {
    std::vector<std::string> failures;
    const auto failed =
        sdk.CallbacksOf(kind).OnAdLoadFailedEvent.Subscribe([&](const std::string& unit, const MaxErrorInfo& error) {
          failures.push_back(unit + " " + std::string(MaxErrorCodeName(error.Code)));
        });
    if (kind == MaxAdKind::Banner) {
      sdk.CreateBanner("unit", MaxBannerPosition::BottomCenter);
    } else {
      sdk.Load(kind, "unit");
      EXPECT_FALSE(sdk.IsReady(kind, "unit")) << MaxAdKindName(kind);
    }
    // The list is new for each kind, so a failure left over from the kind before cannot satisfy
    // this.
    EXPECT_THAT(failures, testing::ElementsAre("unit NoFill")) << MaxAdKindName(kind);
  }

  // A show nothing was ready for fails at once too.
  int displayFailures = 0;
  const auto display = sdk.Callbacks.Rewarded.OnAdDisplayFailedEvent.Subscribe(
      [&](const std::string&, const MaxErrorInfo&, const MaxAdInfo& info) {
        // The placement passed to Show must come back in the ad info; a failure naming another
        // placement would add 0.
        displayFailures += info.Placement == "RV_Shop" ? 1 : 0;
      });
  sdk.Show(MaxAdKind::Rewarded, "unit", "RV_Shop", "");
  EXPECT_EQ(displayFailures, 1);
}

TEST(RecordingMaxSdk, PlaysAFillAndAWholeShowInTheSdksOrder) {
  RecordingMaxSdk sdk;
  std::vector<std::string> heard;
  MaxAdCallbacks& rewarded = sdk.Callbacks.Rewarded;
  const Subscription loaded = rewarded.OnAdLoadedEvent.Subscribe(
      [&](const std::string&, const MaxAdInfo& info) { heard.push_back("loaded " + std::to_string(info.Revenue)); });
  const Subscription displayed = rewarded.OnAdDisplayedEvent.Subscribe(
      [&](const std::string&, const MaxAdInfo& info) { heard.push_back("displayed " + info.Placement); });
  const Subscription revenue = rewarded.OnAdRevenuePaidEvent.Subscribe(
      [&](const std::string&, const MaxAdInfo&) { heard.emplace_back("revenue"); });
  const Subscription reward = rewarded.OnAdReceivedRewardEvent.Subscribe(
      [&](const std::string&, const MaxReward& given, const MaxAdInfo&) { heard.push_back("reward " + given.Label); });
  const Subscription hidden =
      rewarded.OnAdHiddenEvent.Subscribe([&](const std::string&, const MaxAdInfo&) { heard.emplace_back("hidden"); });

  sdk.Load(MaxAdKind::Rewarded, "video");
  EXPECT_FALSE(sdk.IsReady(MaxAdKind::Rewarded, "video"));
  // The revenue travels from here into the loaded event's ad info, and std::to_string prints six
  // decimals, so 0.5 is heard as "0.500000".
  sdk.PlayFill(MaxAdKind::Rewarded, "video", 0.5);
  EXPECT_TRUE(sdk.IsReady(MaxAdKind::Rewarded, "video"));
  sdk.Show(MaxAdKind::Rewarded, "video", "RV_Shop", "");
  EXPECT_FALSE(sdk.IsReady(MaxAdKind::Rewarded, "video")) << "a shown ad is used up";
  sdk.PlayWholeShow(MaxAdKind::Rewarded, "video", true);
  EXPECT_THAT(heard, testing::ElementsAre("loaded 0.500000", "displayed RV_Shop", "revenue", "reward coins", "hidden"));
  // PlayFill and PlayWholeShow take the SDK's part and leave no entry here. The empty last
  // argument of Show prints as nothing after its comma.
  EXPECT_THAT(sdk.Calls, testing::ElementsAre("LoadRewarded(video)", "ShowRewarded(video, RV_Shop, )"));
}

}  // namespace
}  // namespace Tavrin

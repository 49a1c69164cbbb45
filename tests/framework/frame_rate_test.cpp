/*
 * Runs a frame loop by hand and reads back what the frame rate manager sets as its target and what
 * the analytics measure. Managers built in turn over one Preferences object stand for successive
 * starts of the game. The analytics take a rate manager too, and need collection switched on
 * before frames count.
 */
#include "framework/host/frame_rate.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

using testing::ElementsAre;

TEST(FramerateManager, FollowsSmoothRequestsUnlessThePlayerFixedTheRate) {
  FrameLoop loop;
  Preferences preferences;
  preferences.SetInt(FramerateManager::FramerateKey, 30);
  FramerateManager manager(loop, preferences, 60, 30);
  manager.Initialize();
  // Not fixed: the stored rate does not count, and the flag is stored as off.
  EXPECT_EQ(manager.GetFramerate(), 60);
  EXPECT_EQ(preferences.GetInt(FramerateManager::LimitingKey, -1), 0);

  // The addresses tell the requesters apart, so these must stay two objects although their values
  // are equal. The target falls to 30 when the last of them lets go.
  const int map = 0;
  const int camera = 0;
  manager.RequestSmoothMode(&map);
  manager.RequestSmoothMode(&camera);
  EXPECT_EQ(loop.TargetFrameRate(), 60);
  manager.ReleaseSmoothMode(&map);
  EXPECT_EQ(loop.TargetFrameRate(), 60);
  manager.ReleaseSmoothMode(&camera);
  EXPECT_EQ(loop.TargetFrameRate(), 30);

  manager.SetLimitingEnabled(true);
  manager.SetFramerate(30, 30);
  FramerateManager next(loop, preferences, 60, 30);
  next.Initialize();
  EXPECT_TRUE(next.IsLimitingEnabled());
  EXPECT_EQ(next.GetFramerate(), 30);
  next.RequestSmoothMode(&map);
  EXPECT_EQ(loop.TargetFrameRate(), 30);
}

TEST(FrameRateAnalytics, AnnouncesTheMedianOfEachIntervalAndReusesTheLastLength) {
  FrameLoop loop;
  Preferences preferences;
  FramerateManager rates(loop, preferences, 60, 30);
  rates.Initialize();
  // The intervals are 1 and then 2 seconds, and the third measurement takes 2 again. The loops
  // below run slightly over: 1.05, 2.1 and 2.2 seconds.
  FrameRateAnalyticsManager measured(loop, nullptr, rates, {1, 2});
  std::vector<float> medians;
  const auto subscription = measured.OnSampleCollected.Subscribe([&](float median) { medians.push_back(median); });

  loop.RunFrame(TimeSpan::FromSeconds(0.1));
  EXPECT_TRUE(medians.empty()) << "nothing is measured before collection is on";
  measured.EnableCollection(true);
  // One second of frames at 20 a second, then at 10 a second, then 5 a second.
  for (int frame = 0; frame < 21; ++frame) {
    loop.RunFrame(TimeSpan::FromSeconds(0.05));
  }
  for (int frame = 0; frame < 21; ++frame) {
    loop.RunFrame(TimeSpan::FromSeconds(0.1));
  }
  for (int frame = 0; frame < 11; ++frame) {
    loop.RunFrame(TimeSpan::FromSeconds(0.2));
  }
  ASSERT_EQ(medians.size(), 3u);
  EXPECT_NEAR(medians[0], 20, 0.01);
  EXPECT_NEAR(medians[1], 10, 0.01);
  EXPECT_NEAR(medians[2], 5, 0.01);
}

// Rates are rounded with halves going to the even number: 58.5 gives 58 but 59.5 gives 60, while
// 12.4 gives 12.
TEST(FrameRateAnalytics, KeepsTheCoreLogsFormOfTheEvent) {
  FrameRateAnalyticsEvent event;
  event.AverageFps = 58.5f;
  event.MedianFps = 59.5f;
  event.MinFps = 12.4f;
  event.LowMemoryWarnings = 2;
  event.Resolution = "1920x1080";
  event.SessionId = "s1";
  const auto internal = *event.ToInternalEvent();
  EXPECT_EQ(internal.Category, "Lumex");
  EXPECT_EQ(internal.Subcategory, "FrameRate");
  EXPECT_EQ(internal.Action, "FrameRate");
  EXPECT_THAT((std::vector<std::int64_t>{internal.V1, internal.V2, internal.V3, internal.V4}),
              ElementsAre(58, 60, 12, 2));
  EXPECT_EQ(internal.S1, "1920x1080");
  EXPECT_EQ(internal.S4, "s1");
}

}  // namespace
}  // namespace Tavrin

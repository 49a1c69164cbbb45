/*
 * Checks the frame time display from its sample ring up to the drawn graph. A FrameTimeBuffer
 * takes the samples, and an FpsGraphDisplayer built over it turns them into pixels, statistics and
 * a place on the screen. The graph reads the ring it was given, so samples added after its
 * construction appear at the next redraw.
 */
#include "sdk/tester/tester_fps.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace Ombrel {
namespace {

using Tavrin::Pixel;

TEST(TesterFps, TheRingKeepsTheNewestSamplesOldestFirst) {
  FrameTimeBuffer ring(240);
  // One sample more than the ring holds: 241 pushes out 1, so index 0 reads 2 and index 239 reads
  // 241.
  for (int sample = 1; sample <= 241; ++sample) {
    ring.Add(static_cast<float>(sample));
  }
  EXPECT_EQ(ring.Count(), 240U);
  EXPECT_FLOAT_EQ(ring[0], 2);
  EXPECT_FLOAT_EQ(ring[239], 241);
  ring.Add(FrameTimeBuffer::Marker);
  EXPECT_FLOAT_EQ(ring.LastAddedValue(), FrameTimeBuffer::Marker);
  EXPECT_FLOAT_EQ(ring.LastFrameTime(), 241);
  ring.Clear();
  EXPECT_EQ(ring.Count(), 0U);
  // An empty ring answers with its minimum above its maximum, so the pair must not be used as a
  // range before a sample is in.
  EXPECT_EQ(ring.GetMinMaxFromRange(), std::make_pair(2147483648.0F, -2147483648.0F));
}

TEST(TesterFps, StatisticsRoundTheirMillisecondsUpAndTheirRatesToTenths) {
  struct Case {
    float seconds;
    const char* milliseconds;
    const char* rate;
  };
  // 1/60 s is 16.67 ms and goes up to 17, and 1 / 0.03 is 33.33, cut to one decimal. A zero time
  // gives the text "NaN" for both instead of a division by zero.
  const Case cases[] = {{1.0F / 60, "17ms", "60 FPS"}, {0.03F, "30ms", "33.3 FPS"}, {0, "NaN", "NaN"}};
  for (const auto& each : cases) {
    EXPECT_EQ(FrameMilliseconds(each.seconds), each.milliseconds);
    EXPECT_EQ(FramesPerSecond(each.seconds), each.rate);
  }
}

TEST(TesterFps, TheBackgroundHasItsStripesGuidesAndGreyColumnFadedByTheOpacity) {
  const FrameTimeBuffer ring(240);
  FpsGraphDisplayer graph(FPSCounterSettings{}, ring);
  const auto& pixels = graph.Background();
  // Pixels lie row after row, 240 to a row. The lambda reads the graph's own buffer, so it also
  // sees the change that SetOpacity makes below.
  const auto at = [&](int column, int row) { return pixels[static_cast<std::size_t>(column + row * 240)]; };
  EXPECT_EQ(at(1, 0), (Pixel{31, 102, 76, 91}));
  EXPECT_EQ(at(15, 5), (Pixel{102, 128, 128, 91}));
  EXPECT_EQ(at(14, 5), (Pixel{31, 102, 76, 91}));
  EXPECT_EQ(at(238, 3), (Pixel{128, 128, 128, 128}));
  EXPECT_EQ(at(7, 12), (Pixel{51, 178, 178, 76}));
  EXPECT_EQ(at(7, 24), (Pixel{51, 178, 178, 76}));
  EXPECT_EQ(at(7, 13), (Pixel{31, 102, 76, 91}));
  graph.SetOpacity(0.2F);
  EXPECT_EQ(at(1, 0).A, 30);
}

TEST(TesterFps, EachColumnIsABarOfItsFrameTimeOrAMarker) {
  FrameTimeBuffer ring(240);
  FpsGraphDisplayer graph(FPSCounterSettings{}, ring);
  ring.Add(1.0F / 90);
  ring.Add(1.0F / 60);
  ring.Add(1.0F / 30);
  ring.Add(0.5F);
  ring.Add(FrameTimeBuffer::Marker);
  ASSERT_TRUE(graph.RedrawTexture(1));
  // Only 0.05 s after the last redraw, the call is turned down and the texture stays as it was.
  EXPECT_FALSE(graph.RedrawTexture(1.05F));
  const auto& pixels = graph.Pixels();
  const auto rows = [&](int column, Pixel colour) {
    int count = 0;
    for (int row = 0; row < 40; ++row) {
      count += pixels[static_cast<std::size_t>(column + row * 240)] == colour ? 1 : 0;
    }
    return count;
  };
  const Pixel plot{0, 255, 0, 153};
  const Pixel marker{230, 51, 51, 153};
  // Halving the frame time from 1/30 s to 1/60 s halves the bar from 12 rows to 6, and half a
  // second fills all 40. Column 5 has no sample and so no bar.
  EXPECT_EQ(rows(0, plot), 3);
  EXPECT_EQ(rows(1, plot), 6);
  EXPECT_EQ(rows(2, plot), 12);
  EXPECT_EQ(rows(3, plot), 40);
  EXPECT_EQ(rows(4, marker), 39);
  EXPECT_EQ(rows(5, plot), 0);
  // A marker that is the newest sample is no frame time: the statistics read the frame before it.
  EXPECT_EQ(graph.Stats(1), "Current average  2 FPS last time 500ms ");
  // "Low" comes from the longest frame and "High" from the shortest: 1/90 s is 11.1 ms, shown as
  // 12. The marker counts in neither.
  EXPECT_EQ(graph.Stats(0), "Low: 500ms/2 FPS High: 12ms/90 FPS");
}

TEST(TesterFps, AGraphTooSmallToStripeIsRaisedToTheLeastItCanDraw) {
  FPSCounterSettings small;
  small.sampleCount = 4;
  small.textureHeight = 1;
  const FrameTimeBuffer ring(4);
  const FpsGraphDisplayer graph(small, ring);
  EXPECT_EQ(graph.Width(), 16);
  EXPECT_EQ(graph.Height(), 3);
}

TEST(TesterFps, ThePlaceFollowsTheFractionsWhicheverEndIsSmaller) {
  const FrameTimeBuffer ring(240);
  FpsGraphDisplayer graph(FPSCounterSettings{}, ring);
  // The start lies beyond the end on both axes. The rectangle still begins at the smaller
  // fraction, 0.1 * 1000 and 0.25 * 2000, with sizes 0.8 * 1000 and 0.25 * 2000.
  graph.xStart = 0.9F;
  graph.xEnd = 0.1F;
  graph.yStart = 0.5F;
  graph.yEnd = 0.25F;
  const auto rect = graph.CurrentRect(1000, 2000);
  EXPECT_FLOAT_EQ(rect.x, 100);
  EXPECT_FLOAT_EQ(rect.y, 500);
  EXPECT_FLOAT_EQ(rect.width, 800);
  EXPECT_FLOAT_EQ(rect.height, 500);
}

}  // namespace
}  // namespace Ombrel

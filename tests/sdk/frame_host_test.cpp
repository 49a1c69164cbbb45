#include "sdk/frame_host.h"

#include "sdk/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class FrameHostTest : public Testing::SdkTest {
 protected:
  void Frames(int count) {
    for (int frame = 0; frame < count; ++frame) {
      loop.RunFrame(Tavrin::TimeSpan::FromMilliseconds(100));
    }
  }

  Tavrin::FrameLoop loop;
};

TEST_F(FrameHostTest, RelaysTheFrameAndRunsQueuedWork) {
  ThreadUtility::SetMainThreadId();
  bool early = false;
  std::jthread([&] { ThreadUtility::ExecuteOnMainThread([&] { early = true; }); }).join();
  FrameHostService host(loop);
  EXPECT_TRUE(early);
  host.Initialize();

  int updates = 0;
  const auto counting = host.Update.Subscribe([&] { ++updates; });
  bool queued = false;
  std::jthread([&] { ThreadUtility::ExecuteOnMainThread([&] { queued = true; }); }).join();
  Frames(2);
  EXPECT_EQ(updates, 2);
  EXPECT_TRUE(queued);
  host.Deinitialize();
}

TEST_F(FrameHostTest, CallsBackAfterADelayUnlessCancelled) {
  FrameHostService host(loop);
  host.Initialize();
  int calls = 0;
  const DelayedCallId kept = host.InvokeAfter([&] { ++calls; }, 0.25);
  const DelayedCallId cancelled = host.InvokeAfter([&] { calls += 10; }, 0.25);
  Frames(1);
  EXPECT_TRUE(host.IsPending(kept));
  host.CancelInvokeAfter(cancelled);
  Frames(4);

  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(host.IsPending(kept));
  logged.Take();
  host.CancelInvokeAfter(kept);
  EXPECT_THAT(logged.Take(), testing::ElementsAre("Could not find delegate. Impossible to cancel invokation."));
  host.Deinitialize();
}

}  // namespace
}  // namespace Ombrel

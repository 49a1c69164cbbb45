/*
 * Drives FrameHostService by hand through a FrameLoop, so each test decides how many frames pass
 * and reads what the host did in them. A host is built on the fixture's loop and initialized
 * before updates, delayed calls or routines are asked of it; these then advance only as frames
 * run. Deinitialize() ends the routines still going, after which no new one starts. The watcher
 * test needs no host: it changes a scene object and records the order in which the watcher reports
 * it.
 */
#include "sdk/core/frame_host.h"

#include "engine/scene/scene.h"
#include "engine/scene/scene_object.h"
#include "sdk/core/threads.h"
#include "sdk_fixture.h"

namespace Ombrel {
namespace {

class FrameHostTest : public Testing::SdkTest {
 protected:
  // A frame lasts 100 ms of loop time, so Frames(3) passes 0.3 seconds. The waits below, 0.25 and
  // 0.15 seconds, fall between two frames on purpose.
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
  // The temporary thread is joined at once, so the work has been handed over before any host
  // exists.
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
  // Adds 10 where the kept call adds 1, so the total tells which of them ran: 1 for the kept one
  // alone, 11 for both.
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

TEST_F(FrameHostTest, RoutinesRunUntilTheyEndFailOrAreStopped) {
  FrameHostService host(loop);
  host.Initialize();
  int frames = 0;
  // Held in a variable because a coroutine lambda reads its captures through the lambda object,
  // which must outlive the routines started from it. The two below capture nothing and can be
  // temporaries.
  const auto counting = [&frames](Routine routine) -> Tavrin::Task<> {
    while (true) {
      co_await routine.NextFrame();
      ++frames;
    }
  };
  const RoutineId stopped = host.StartRoutine(counting);
  const RoutineId ended = host.StartRoutine([](Routine routine) -> Tavrin::Task<> {
    co_await routine.WaitRealtime(Tavrin::TimeSpan::FromMilliseconds(150));
  });
  const RoutineId failed = host.StartRoutine([](Routine routine) -> Tavrin::Task<> {
    co_await routine.NextFrame();
    throw std::runtime_error("broken");
  });
  Frames(3);
  EXPECT_EQ(frames, 3);
  EXPECT_TRUE(host.IsRunning(stopped));
  EXPECT_FALSE(host.IsRunning(ended));
  EXPECT_FALSE(host.IsRunning(failed));
  EXPECT_TRUE(logged.Contains("A routine failed: broken"));

  host.StopRoutine(stopped);
  Frames(2);
  EXPECT_EQ(frames, 3);
  // Stopping a routine that is already stopped has to do no harm.
  host.StopRoutine(stopped);

  const RoutineId survivor = host.StartRoutine(counting);
  host.Deinitialize();
  Frames(2);
  EXPECT_EQ(frames, 3);
  EXPECT_FALSE(host.IsRunning(survivor));
}

TEST_F(FrameHostTest, ARoutineWithACompletionCallsItWhenItEndsButNotWhenStopped) {
  FrameHostService host(loop);
  host.Initialize();
  std::vector<RoutineId> finished;
  const auto twoFrames = [](Routine routine) -> Tavrin::Task<> {
    co_await routine.NextFrame();
    co_await routine.NextFrame();
  };
  const auto record = [&](RoutineId routine) { finished.push_back(routine); };
  const RoutineId ending = host.StartRoutine(twoFrames, record);
  const RoutineId stopped = host.StartRoutine(twoFrames, record);
  // After one frame both routines wait at their second NextFrame(), so the stop comes one frame
  // before the end.
  Frames(1);
  host.StopRoutine(stopped);
  Frames(3);
  EXPECT_EQ(finished, std::vector<RoutineId>{ending});
  EXPECT_FALSE(host.IsRunning(ending));
  EXPECT_FALSE(host.IsRunning(stopped));
  host.Deinitialize();
  EXPECT_EQ(host.StartRoutine(twoFrames, record), 0U);
}

TEST_F(FrameHostTest, AWatcherTellsItsObjectsEnableDisableAndEnd) {
  Tavrin::SceneObject& object = loop.ActiveScene().CreateObject("Watched");
  auto& watcher = object.AddBehaviour<SceneObjectWatcher>();
  std::vector<std::string> told;
  const auto enabled = watcher.Enabled.Subscribe([&] { told.emplace_back("enabled"); });
  const auto disabled = watcher.Disabled.Subscribe([&] { told.emplace_back("disabled"); });
  const auto destroyed = watcher.Destroyed.Subscribe([&] { told.emplace_back("destroyed"); });
  Frames(1);
  object.SetActive(false);
  object.SetActive(true);
  // Destroying an active object disables it first, hence the second "disabled" before "destroyed".
  object.Destroy();
  Frames(1);
  // It was enabled as it was added, before anyone listened.
  EXPECT_EQ(told, (std::vector<std::string>{"disabled", "enabled", "disabled", "destroyed"}));
}

}  // namespace
}  // namespace Ombrel

/*
 * Drives coroutine tasks by hand through the ways they can end: a result, an exception, a
 * cancellation or the death of their owner. A TaskSource gives out a task that stays pending until
 * the test sets its result, so the test decides when a waiting coroutine goes on. Screen owns
 * coroutines and writes what they reach into a journal declared before it, which can still be read
 * once the screen is gone. QueueExecutor holds work back until RunPending, while the last tests
 * let a ThreadExecutor race the test's own thread.
 */
#include "base/async/task.h"

#include <atomic>
#include <thread>

#include <gmock/gmock.h>

#include "base/async/executor.h"
#include "base/scope_guard.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The task is taken by value, so the coroutine frame keeps it; a reference could dangle once the
// caller's temporary is gone and the coroutine is still suspended.
Task<int> Double(Task<int> number) {
  co_return 2 * co_await number;
}

// With a finished delay the failure comes at once. If the delay is cancelled, the await throws
// first and the message is never thrown.
Task<> FailAfter(Task<> delay, std::string message) {
  co_await delay;
  throw std::runtime_error(message);
}

struct Screen : Lifetime {
  explicit Screen(std::vector<std::string>& journal) : Steps(journal) {}
  // Ended here and not in the base class, because a coroutine that unwinds still writes through
  // Steps, a member of this class.
  ~Screen() override { EndLifetime(); }

  Task<> Show(Task<> loading) {
    // Lives in the coroutine frame, so it runs on a normal end as well as when the coroutine is
    // unwound at its await.
    const ScopeGuard release([this] { Steps.push_back("released"); });
    try {
      co_await loading;
    } catch (const std::exception&) {
      Steps.push_back("failed");
    }
    Steps.push_back("shown");
  }

  Task<> ShowOn(IExecutor* executor) {
    co_await SwitchTo(*executor);
    Steps.push_back("shown");
  }

  std::vector<std::string>& Steps;
};

TEST(Task, FinishesAtOnceWhenNothingIsPending) {
  EXPECT_EQ(Double(CompletedTask(21)).Result(), 42);
}

TEST(Task, ResumesEveryWaiterWithTheFirstOutcome) {
  const TaskSource<int> source;
  const auto all = WhenAll(std::vector{Double(source.GetTask()), source.GetTask()});
  EXPECT_FALSE(all.IsDone());

  EXPECT_TRUE(source.SetResult(4));
  EXPECT_FALSE(source.SetResult(5));
  // 2 * 4 and the plain 4, in the order of the tasks given to WhenAll; the refused 5 leaves no
  // trace.
  EXPECT_THAT(all.Result(), ElementsAre(8, 4));
}

TEST(Task, ReportsOnlyTheFailuresThatNobodySaw) {
  Testing::ReportedErrors errors;
  const TaskSource<> delay;
  const auto watched = FailAfter(delay.GetTask(), "seen");
  Detach(FailAfter(delay.GetTask(), "unseen"));
  // The temporary source dies at the end of this statement without a result, which cancels its
  // task. A cancellation is not reported as a failure.
  Detach(FailAfter(TaskSource<>().GetTask(), "cancelled"));

  delay.SetResult();

  EXPECT_THROW(watched.Result(), std::runtime_error);
  EXPECT_THAT(errors.Take(), ElementsAre(HasSubstr("unseen")));
}

TEST(Task, WhenAllWaitsForTheRestAfterAFailure) {
  const TaskSource<> slow;
  // The empty Task counts as finished, so the first task has failed before WhenAll sees it.
  const auto all = WhenAll(FailAfter({}, "first"), slow.GetTask());
  const auto any = WhenAny({slow.GetTask(), CompletedTask()});
  EXPECT_FALSE(all.IsDone());
  EXPECT_EQ(any.Result(), 1u);

  slow.SetResult();
  EXPECT_THROW(all.Result(), std::runtime_error);
}

TEST(Task, UnwindsWhenItsOwnerDiesAndNeverRunsOn) {
  std::vector<std::string> steps;
  const TaskSource<> loading;
  auto screen = std::make_unique<Screen>(steps);
  const auto showing = screen->Show(loading.GetTask());

  screen.reset();
  EXPECT_THROW(showing.Result(), TaskCancelled);

  // Completing the source now must resume nothing, or "shown" would join the journal.
  loading.SetResult();
  EXPECT_THAT(steps, ElementsAre("released"));
}

TEST(Task, AnOwnerThatCancelledItsTasksCanStartNewOnes) {
  std::vector<std::string> steps;
  QueueExecutor frames;
  Screen screen(steps);
  Detach(screen.ShowOn(&frames));

  screen.CancelTasks();
  frames.RunPending();
  EXPECT_THAT(steps, IsEmpty());

  Detach(screen.ShowOn(&frames));
  frames.RunPending();
  EXPECT_THAT(steps, ElementsAre("shown"));
}

TEST(Task, IsCancelledByItsTokenOrByAnExecutorThatDropsIt) {
  const TaskSource<int> never;
  CancellationSource cancellation;
  const auto waiting = WithCancellation(never.GetTask(), cancellation.Token());
  cancellation.Cancel();
  EXPECT_THROW(waiting.Result(), TaskCancelled);

  std::vector<std::string> steps;
  Screen screen(steps);
  auto frames = std::make_unique<QueueExecutor>();
  const auto showing = screen.ShowOn(frames.get());
  // The switch is still queued when its executor goes, and the task ends as cancelled instead of
  // waiting for ever.
  frames.reset();
  EXPECT_THROW(showing.Result(), TaskCancelled);
}

TEST(Cancellation, ACallbackThatThrowsIsReportedAndTheOthersStillRun) {
  Testing::ReportedErrors errors;
  CancellationSource cancellation;
  std::vector<std::string> ran;
  const auto first = cancellation.Token().OnCancel([&] { ran.push_back("first"); });
  const auto failing = cancellation.Token().OnCancel([] { throw std::runtime_error("the handler broke"); });
  const auto last = cancellation.Token().OnCancel([&] { ran.push_back("last"); });

  cancellation.Cancel();

  EXPECT_THAT(ran, testing::UnorderedElementsAre("first", "last"));
  EXPECT_THAT(errors.Take(), ElementsAre(testing::HasSubstr("the handler broke")));
}

Task<std::thread::id> ThreadOf(IExecutor* executor) {
  co_await SwitchTo(*executor);
  co_return std::this_thread::get_id();
}

TEST(Task, ResumesOnceWhenCompletionRacesCancellation) {
  ThreadExecutor worker;
  for (int round = 0; round < 2000; ++round) {
    CancellationSource cancellation;
    const auto waiting = WithCancellation(ThreadOf(&worker), cancellation.Token());
    cancellation.Cancel();
    try {
      // A result must come from the worker's thread; the many rounds give both orders a chance to
      // happen.
      EXPECT_NE(waiting.Wait(), std::this_thread::get_id());
    } catch (const TaskCancelled&) {
      // Either side may win.
    }
  }
}

TEST(ThreadExecutor, AStopDoesThePostedWorkFirstAndNothingAfter) {
  std::vector<int> done;
  {
    ThreadExecutor worker;
    std::atomic<bool> go = false;
    // The first piece of work waits, so that the others are still queued when the stop comes.
    worker.Post([&] {
      while (!go) {
        std::this_thread::yield();
      }
      done.push_back(1);
    });
    worker.Post([&] { done.push_back(2); });
    // Set from another thread, since a Stop that waits for the queued work would keep this one
    // from ever setting it.
    std::thread release([&] { go = true; });
    worker.Stop();
    release.join();
    worker.Post([&] { done.push_back(3); });
  }
  // Read after the worker is gone, so no other thread can still be writing.
  EXPECT_EQ(done, (std::vector<int>{1, 2}));
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks how work queued from any thread is run by Dispatch on the main thread, which here is the
 * thread of the test. Actions are fire and forget, while Execute and MainThreadExecute block their
 * caller until the function has run, failed or been refused by a shutdown. A blocked caller
 * therefore needs its own thread, with the test thread calling Dispatch or Shutdown to let it go
 * before the join.
 */
#include "kernel/async/dispatcher.h"

#include <thread>

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

TEST(Dispatcher, QueuedActionWaitsForTheNextFrameAndWhatItQueuesForTheOneAfter) {
  Dispatcher dispatcher;
  std::vector<std::string> ran;
  dispatcher.MainThreadEnqueue([&] {
    ran.push_back("first");
    // Queueing from inside a running action must not extend the current frame, or an action that
    // queues itself again would keep Dispatch from returning.
    dispatcher.MainThreadEnqueue([&] { ran.push_back("second"); });
  });
  EXPECT_TRUE(ran.empty());

  dispatcher.Dispatch();
  EXPECT_EQ(ran, std::vector<std::string>{"first"});
  dispatcher.Dispatch();
  EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
}

TEST(Dispatcher, ActionsRunBeforeFunctionsEachInQueueingOrder) {
  Dispatcher dispatcher;
  std::vector<std::string> ran;

  dispatcher.MainThreadEnqueue([&] { ran.push_back("A"); });
  std::thread caller([&] {
    EXPECT_EQ(dispatcher.Execute([&] {
      ran.push_back("F");
      return 7;
    }),
              7);
  });
  // Pending counts actions and functions together, so 2 means that "A" and the function are both
  // queued. Without this wait "B" might be queued before the function, and the order "A", "B", "F"
  // would prove nothing.
  while (dispatcher.Pending() < 2) {
    std::this_thread::yield();
  }
  dispatcher.MainThreadEnqueue([&] { ran.push_back("B"); });

  dispatcher.Dispatch();
  caller.join();
  EXPECT_EQ(ran, (std::vector<std::string>{"A", "B", "F"}));
}

TEST(Dispatcher, OnTheMainThreadExecuteRunsAtOnce) {
  Dispatcher dispatcher;
  EXPECT_TRUE(dispatcher.IsMainThread());
  EXPECT_EQ(dispatcher.Execute([] { return 3; }), 3);
  Testing::LogRecords records;
  EXPECT_THROW(dispatcher.Execute([]() -> int { throw std::runtime_error("now"); }), std::runtime_error);
  // The failure reaches the caller and is logged once as well.
  EXPECT_EQ(records.Errors().size(), 1u);
}

TEST(Dispatcher, QueuedFunctionGivesItsCallerTheInnerFailure) {
  Dispatcher dispatcher;
  Testing::LogRecords records;
  std::atomic<bool> done = false;
  std::thread caller([&] {
    try {
      dispatcher.MainThreadExecute(
          [] { throw ApplicationError("outer", std::make_exception_ptr(std::out_of_range("inner"))); });
    } catch (const std::out_of_range& error) {
      EXPECT_STREQ(error.what(), "inner");
    }
    done = true;
  });
  // The test cannot know when the other thread has queued its function, so it keeps dispatching
  // until that thread reports that it is through.
  while (!done) {
    dispatcher.Dispatch();
  }
  caller.join();
  EXPECT_EQ(records.Errors().size(), 1u);
}

TEST(Dispatcher, FailingActionLogsTwiceAndTheNextStillRuns) {
  Dispatcher dispatcher;
  Testing::LogRecords records;
  bool nextRan = false;
  dispatcher.MainThreadEnqueue([] { throw std::runtime_error("broken"); });
  dispatcher.MainThreadEnqueue([&] { nextRan = true; });
  dispatcher.MainThreadEnqueue(nullptr);

  dispatcher.Dispatch();

  EXPECT_TRUE(nextRan);
  const auto errors = records.Errors();
  ASSERT_EQ(errors.size(), 3u);
  // The null action is reported first, although it was queued last: it is refused at the enqueue,
  // before Dispatch runs the broken action, which accounts for the other two errors.
  EXPECT_EQ(errors[0].Header, "dispatcher::MainThreadEnqueue.MainThreadEnqueue with null action");
  EXPECT_THAT(errors[1].Message, testing::HasSubstr("broken"));
  EXPECT_EQ(errors[2].Header, "dispatcher::Dispatch");
}

TEST(Dispatcher, ShutdownLetsAWaitingCallerGo) {
  Dispatcher dispatcher;
  std::atomic<bool> threw = false;
  std::thread caller([&] {
    try {
      dispatcher.MainThreadExecute([] {});
    } catch (const InvalidOperationError&) {
      threw = true;
    }
  });
  // Shutting down before the function is queued refuses it; after, wakes it: either way the caller goes.
  dispatcher.Shutdown();
  caller.join();
  EXPECT_TRUE(threw);
}

Task<> ResumeOnMain(Dispatcher* dispatcher, std::thread::id* resumedOn) {
  co_await SwitchTo(*dispatcher);
  *resumedOn = std::this_thread::get_id();
}

TEST(Dispatcher, CoroutineSwitchesToTheMainThread) {
  Dispatcher dispatcher;
  std::thread::id resumedOn;
  std::thread worker([&] { Detach(ResumeOnMain(&dispatcher, &resumedOn)); });
  // After the join the coroutine is known to be suspended and queued, so a single Dispatch is
  // enough to resume it here.
  worker.join();
  dispatcher.Dispatch();
  EXPECT_EQ(resumedOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace Tavrin

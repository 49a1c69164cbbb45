/*
 * Tests the slot counting behind AsyncSemaphore, AsyncThreadLimit and AsyncLock. Waits are tasks,
 * so most checks read IsDone without blocking, and only the last test uses real threads.
 */
#include "kernel/async/async_lock.h"

#include <thread>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TEST(AsyncLock, ALimitLetsInItsCountAndQueuesTheRest) {
  AsyncThreadLimit limit(2);
  auto first = limit.Limit();
  auto second = limit.Limit();
  auto third = limit.Limit();
  ASSERT_TRUE(first.IsDone());
  ASSERT_TRUE(second.IsDone());
  EXPECT_FALSE(third.IsDone());

  auto handle = first.Result();
  handle.Dispose();
  ASSERT_TRUE(third.IsDone());
  // A second disposal must not free another slot; with rest and last held, the limit of 2 stays
  // used up.
  handle.Dispose();
  auto rest = second.Result();
  auto last = third.Result();
  EXPECT_FALSE(limit.Limit().IsDone()) << "the second disposal gave nothing back";
}

TEST(AsyncLock, ACancelledWaitTakesNoSlot) {
  // Starts with no free slot and holds at most one, so both waits have to queue.
  AsyncSemaphore semaphore(0, 1);
  CancellationSource source;
  const auto waiting = semaphore.WaitAsync(source.Token());
  const auto after = semaphore.WaitAsync();
  source.Cancel();
  ASSERT_TRUE(waiting.IsDone());
  EXPECT_TRUE(IsCancellation(waiting.Failure()));
  semaphore.Release();
  EXPECT_TRUE(after.IsDone()) << "the slot went to the next waiter";
  // The slot passed straight to the waiter and never became free.
  EXPECT_EQ(semaphore.CurrentCount(), 0);
  semaphore.Release();
  // The count already stands at its maximum of 1.
  EXPECT_THROW(semaphore.Release(), std::logic_error);
  EXPECT_THROW(AsyncThreadLimit(0), std::out_of_range);
  EXPECT_THROW(AsyncThreadLimit(-1), std::out_of_range);
}

TEST(AsyncLock, GuardsASectionAcrossThreads) {
  AsyncLock lock;
  // Plain integers on purpose: the lock alone keeps the threads from racing on them.
  int inside = 0;
  int most = 0;
  int total = 0;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&] {
      for (int round = 0; round < 200; ++round) {
        // The lock is given back when the handle leaves scope at the end of the round.
        auto handle = lock.Lock().Wait();
        most = std::max(most, ++inside);
        ++total;
        --inside;
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(most, 1);
  EXPECT_EQ(total, 800);
}

}  // namespace
}  // namespace Tavrin

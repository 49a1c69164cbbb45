/*
 * Checks a keyed table that serves snapshot reads, its use from several threads, and a first-in
 * first-out queue. Values() hands out a shared snapshot that is reused until a write marks it
 * stale, so the tests compare pointers to detect a rebuild and contents to check the data. A
 * snapshot already held keeps its contents through later writes.
 */
#include "kernel/collections/sync_table.h"

#include <string>
#include <thread>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

TEST(SyncTable, TextKeysIgnoreLetterCaseUnlessToldOtherwise) {
  SyncTable<std::string, int> table;
  table.Add("Scheduler", 1);
  EXPECT_EQ(table.TryGet("SCHEDULER"), 1);
  table.Add("scheduler", 2);
  EXPECT_EQ(table.Count(), 1u);
  EXPECT_THAT(*table.Values(), testing::ElementsAre(2));

  // Hash and equality are replaced together, because keys that compare equal must also hash
  // equally.
  SyncTable<std::string, int, std::hash<std::string>, std::equal_to<std::string>> exact;
  exact.Add("Scheduler", 1);
  EXPECT_EQ(exact.TryGet("SCHEDULER"), std::nullopt);
}

TEST(SyncTable, RebuildsItsSnapshotOnlyAfterAWrite) {
  SyncTable<int, std::string> table;
  table.Add(1, "one");
  const auto first = table.Values();
  EXPECT_EQ(table.Values(), first);

  EXPECT_FALSE(table.Remove(7));
  const auto afterMiss = table.Values();
  EXPECT_NE(afterMiss, first) << "a removal that finds nothing still marks the snapshot stale";
  EXPECT_THAT(*first, testing::ElementsAre("one"));

  table.Clear();
  EXPECT_THAT(*table.Values(), testing::IsEmpty());
  EXPECT_THAT(*first, testing::ElementsAre("one")) << "a snapshot handed out never changes";

  // The third argument is the key to leave out: key 0 equals it and is skipped, key 5 is stored.
  table.AddIfNotEquals(0, "empty", 0);
  table.AddIfNotEquals(5, "five", 0);
  EXPECT_FALSE(table.ContainsKey(0));
  EXPECT_TRUE(table.ContainsKey(5));
}

TEST(SyncTable, TakesWritesAndReadsFromManyThreads) {
  SyncTable<int, int> table;
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 4; ++thread) {
    threads.emplace_back([&table, thread] {
      for (int index = 0; index < 500; ++index) {
        // The threads' keys never overlap, as index stays below 500 and threads are 1000 apart.
        // Each thread removes its 250 even ones, which leaves 4 * 250.
        table.Add(thread * 1000 + index, index);
        (void)table.TryGet(index);
        (void)table.Values()->size();
        if (index % 2 == 0) {
          table.Remove(thread * 1000 + index);
        }
      }
    });
  }
  for (auto& thread : threads) {
    thread.join();
  }
  EXPECT_EQ(table.Count(), 4u * 250);
  EXPECT_EQ(table.Values()->size(), 4u * 250);
}

TEST(QueueWrapper, IsFirstInFirstOut) {
  QueueWrapper<int> queue(std::vector<int>{1, 2});
  queue.Enqueue(3);
  EXPECT_EQ(queue.Peek(), 1);
  EXPECT_EQ(queue.Dequeue(), 1);
  std::vector<int> copy(4);
  queue.CopyTo(copy, 1);
  EXPECT_THAT(copy, testing::ElementsAre(0, 2, 3, 0));
  // Start 3 leaves one slot of the four, but the queue still holds 2 and 3.
  EXPECT_THROW(queue.CopyTo(copy, 3), std::out_of_range);
  queue.Clear();
  EXPECT_THROW(queue.Dequeue(), std::logic_error);
  EXPECT_THROW(queue.Peek(), std::logic_error);
  EXPECT_EQ(queue.TryDequeue(), std::nullopt);
  EXPECT_EQ(queue.TryPeek(), std::nullopt);
}

}  // namespace
}  // namespace Tavrin

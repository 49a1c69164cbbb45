/*
 * Drives a priority queue whose entries fall due by a clock that the tests move by hand. OnProcess
 * collects the due entries and Call then runs the callback for each, so taking an entry out and
 * calling it are separate steps. The queue and its entries share state: an entry holds its
 * priority and cancelled flag, which may change while it is queued, and the queue writes back the
 * slot it gave the entry. Single rules come first, then a random run against a plain list and a
 * run with several producer threads.
 */
#include "kernel/collections/heap_queue.h"

#include <algorithm>
#include <random>
#include <thread>

#include <gmock/gmock.h>

#include "support/reported_errors.h"

namespace Tavrin {
namespace {

// A minimal entry. Its changing fields are atomic because one thread may cancel an entry while
// another polls the queue and reads it. The tag is for the tests alone, to tell entries of equal
// priority apart.
class Entry final : public IHeapEntry<std::int64_t> {
 public:
  explicit Entry(std::int64_t priority, int tag = 0) : Tag(tag), due(priority) {}

  std::int64_t Priority() const override { return due.load(); }
  bool Canceled() const override { return canceled.load(); }
  int Position() const override { return position.load(); }
  void SetPosition(int value) override { position.store(value); }

  void SetPriority(std::int64_t value) { due.store(value); }
  void Cancel() { canceled.store(true); }

  const int Tag;

 private:
  std::atomic<std::int64_t> due;
  std::atomic<bool> canceled = false;
  // -1 stands for not queued; the queue sets it back to that when it hands a due entry out.
  std::atomic<int> position = -1;
};

using Queue = HeapQueue<std::int64_t, Entry>;
using EntryPointer = std::shared_ptr<Entry>;

class HeapQueueTest : public testing::Test {
 protected:
  // Polls as the scheduler does, and returns the tags of the entries called back.
  std::vector<int> Poll() {
    std::vector<std::any> due;
    queue.OnProcess(due);
    for (const auto& entry : due) {
      queue.Call(entry);
    }
    // The exchange also empties the list, so each poll reports only its own calls.
    return std::exchange(called, {});
  }

  EntryPointer Add(std::int64_t due, int tag) {
    auto entry = std::make_shared<Entry>(due, tag);
    queue.Insert(entry);
    return entry;
  }

  std::int64_t now = 100;
  std::vector<int> called;
  // Declared after the clock value and the call list because its callbacks use both: members are
  // destroyed in reverse order, so the queue goes first.
  Queue queue{"test",
              [this](const EntryPointer& entry) { called.push_back(entry->Tag); },
              [this] { return now; },
              HeapPriorityTypes::Milliseconds,
              {},
              1};
};

TEST_F(HeapQueueTest, CallsDueEntriesInPriorityOrderWithTiesAndTheClockValueDue) {
  Add(150, 3);
  Add(101, 1);
  Add(100, 0);
  Add(101, 2);
  Add(250, 4);

  EXPECT_THAT(Poll(), testing::ElementsAre(0));
  now = 150;
  // The tags 1 and 2 tie at 101, and the order within a tie is not promised, so the match is
  // unordered.
  EXPECT_THAT(Poll(), testing::UnorderedElementsAre(1, 2, 3));
  EXPECT_EQ(queue.Peak(), 250);
  // The time left is the earliest priority minus the clock: 250 - 150 = 100 milliseconds.
  EXPECT_EQ(queue.PeakExpire(), TimeSpan::FromMilliseconds(100));
  now = 1000;
  EXPECT_THAT(Poll(), testing::ElementsAre(4));
  EXPECT_TRUE(queue.IsEmpty());
  // An empty queue also reports zero, so IsEmpty is needed to tell it from an entry that is due
  // now.
  EXPECT_EQ(queue.PeakExpire(), TimeSpan::Zero());
}

TEST_F(HeapQueueTest, NeverQueuesUnscheduledOrCancelledEntries) {
  const auto unscheduled = Add(0, 1);
  const auto negative = Add(-5, 2);
  auto cancelled = std::make_shared<Entry>(50, 3);
  cancelled->Cancel();
  queue.Insert(cancelled);

  // All three priorities lie below the clock value of 100, so any of these entries would be called
  // at once had it been queued.
  EXPECT_THAT(Poll(), testing::IsEmpty());
  EXPECT_TRUE(queue.IsEmpty());
  EXPECT_EQ(unscheduled->Position(), -1);
}

TEST_F(HeapQueueTest, FollowsPrioritiesThatMovedWhileQueued) {
  const auto later = Add(120, 1);
  const auto earlier = Add(300, 2);
  const auto unscheduled = Add(130, 3);
  const auto cancelled = Add(140, 4);
  // This poll makes sure that the four entries are in the heap before their priorities move.
  Poll();
  later->SetPriority(200);
  earlier->SetPriority(110);
  unscheduled->SetPriority(0);
  cancelled->Cancel();

  now = 150;
  // At 150 the entry moved from 120 to 200 is put back, and the unscheduled and cancelled ones are
  // dropped. The one moved from 300 to 110 is not called either: an earlier priority is not
  // noticed until the old one comes up, which is why it is called only at 300.
  EXPECT_THAT(Poll(), testing::IsEmpty());
  EXPECT_GE(later->Position(), 0);
  now = 200;
  EXPECT_THAT(Poll(), testing::ElementsAre(1));
  now = 300;
  EXPECT_THAT(Poll(), testing::ElementsAre(2));
  EXPECT_TRUE(queue.IsEmpty());
}

TEST_F(HeapQueueTest, AppliesRequestsOfOneBatchInOrder) {
  const auto removed = Add(200, 1);
  queue.Remove(removed);
  const auto reinserted = std::make_shared<Entry>(200, 2);
  queue.Remove(reinserted);
  // The removal finds nothing and the insert after it counts. Applied the other way round, the
  // entry would be lost.
  queue.Insert(reinserted);
  now = 200;
  EXPECT_THAT(Poll(), testing::ElementsAre(2));
  EXPECT_EQ(removed->Position(), -1);

  const auto cleared = Add(300, 3);
  queue.Clear();
  // Clear affects only what was asked for before it, so this later entry survives.
  Add(300, 4);
  now = 300;
  EXPECT_THAT(Poll(), testing::ElementsAre(4));
  EXPECT_EQ(cleared->Position(), 0) << "a cleared entry keeps its old position";
}

TEST_F(HeapQueueTest, RemovingWhatIsNotQueuedDoesNothing) {
  Testing::ReportedErrors errors;
  const auto due = Add(100, 1);
  Add(500, 2);
  EXPECT_THAT(Poll(), testing::ElementsAre(1));

  // This entry has already been called and the next one was never inserted; removing either must
  // neither report an error nor disturb the entry still waiting.
  queue.Remove(due);
  queue.Remove(std::make_shared<Entry>(300, 3));
  Poll();

  EXPECT_FALSE(queue.IsEmpty());
  EXPECT_TRUE(errors.Take().empty());
}

TEST_F(HeapQueueTest, RefusesToRemoveAnotherEntryAtTheSamePosition) {
  Testing::ReportedErrors errors;
  Add(300, 1);
  Add(400, 2);
  Poll();
  auto stranger = std::make_shared<Entry>(300, 3);
  // Slot 0 belongs to the entry with tag 1, which has the same priority of 300. Only comparing the
  // entries themselves shows the mismatch; trusting the position would remove the wrong one.
  stranger->SetPosition(0);
  queue.Remove(stranger);
  Poll();
  EXPECT_THAT(errors.Take(), testing::ElementsAre(testing::HasSubstr(
                                 "HeapQueue::CheckEntry.test: Invalid entry, doesn't match in queue!\r\nPRIORITY: "
                                 "'300'\r\nPOSITION: '0'\r\nCANCELLED: 'False'")));

  stranger->Cancel();
  queue.Remove(stranger);
  Poll();
  EXPECT_TRUE(errors.Take().empty()) << "a cancelled stranger is passed over silently";
  now = 400;
  // Both real entries are still called, so the refused removals left the heap as it was.
  EXPECT_THAT(Poll(), testing::ElementsAre(1, 2));
}

TEST_F(HeapQueueTest, AnEntryInsertedTwiceIsStoredTwice) {
  const auto entry = Add(200, 1);
  // Nothing looks for duplicates. The entry then fills two slots but has a single position field,
  // so that position cannot name both.
  queue.Insert(entry);
  now = 200;
  EXPECT_THAT(Poll(), testing::ElementsAre(1, 1));
}

TEST(HeapQueue, GrowsByDoublingItsCells) {
  const auto ignore = [](const EntryPointer&) {};
  const auto clock = [] { return std::int64_t{1}; };
  const auto capacityOf = [&](int capacity) {
    return Queue("q", ignore, clock, HeapPriorityTypes::Seconds, {}, capacity).Capacity();
  };
  EXPECT_EQ(capacityOf(Queue::DefaultCapacity), 2048);
  EXPECT_EQ(capacityOf(1000), 2048);
  EXPECT_EQ(capacityOf(0), 2);

  Queue queue("q", ignore, clock, HeapPriorityTypes::Seconds);
  // The 2049th entry is one more than 2048 cells hold, which doubles them to 4096.
  for (int index = 0; index < 2049; ++index) {
    queue.InsertEntry(10 + index, std::make_shared<Entry>(10 + index));
  }
  EXPECT_EQ(queue.Capacity(), 4096);
  EXPECT_EQ(queue.Peak(), 10);
}

TEST(HeapQueue, RefusesWhatItCannotRun) {
  const auto ignore = [](const EntryPointer&) {};
  using SecondsQueue = HeapQueue<std::int32_t, IHeapEntry<std::int32_t>>;
  // A clock is required here, while the 64-bit millisecond queue below is accepted without one. A
  // missing callback is refused even there.
  EXPECT_THROW(SecondsQueue("q", [](const auto&) {}, {}, HeapPriorityTypes::Seconds, {}), std::invalid_argument);
  EXPECT_THROW(Queue("q", {}, {}, HeapPriorityTypes::Milliseconds, {}), std::invalid_argument);
  Queue withoutClock("q", ignore, {}, HeapPriorityTypes::Milliseconds, {});
  // Call expects the pointer type that OnProcess puts into the list; an int in its place fails the
  // cast.
  EXPECT_THROW(withoutClock.Call(std::any(5)), std::bad_any_cast);
}

TEST(HeapQueue, RegistersWithItsPollerAndPrimesItsClock) {
  struct Poller : IHeapQueuePoller {
    void Register(std::shared_ptr<IHeapQueue> queue) override { Queues.push_back(std::move(queue)); }
    std::vector<std::shared_ptr<IHeapQueue>> Queues;
  } poller;
  int readings = 0;
  const auto queue = Queue::Create(
      &poller, "q", [](const EntryPointer&) {}, [&] { return std::int64_t{++readings}; },
      HeapPriorityTypes::Milliseconds);
  // The clock is read once during creation, before any poll.
  EXPECT_EQ(readings, 1);
  ASSERT_EQ(poller.Queues.size(), 1u);
  EXPECT_EQ(poller.Queues[0].get(), queue.get());
}

// Random inserts, removals, moved priorities and polls against a plain model: every entry is called exactly when it
// is due, and every position the queue hands out names the entry's own slot.
TEST(HeapQueue, MatchesAModelUnderRandomChanges) {
  std::int64_t now = 1;
  std::vector<int> called;
  Queue queue(
      "q", [&](const EntryPointer& entry) { called.push_back(entry->Tag); }, [&] { return now; },
      HeapPriorityTypes::Milliseconds, {}, 2);
  // The fixed seed makes a failing run repeat step for step.
  std::mt19937 random(7);
  std::vector<EntryPointer> live;
  for (int step = 0; step < 4000; ++step) {
    const int choice = static_cast<int>(random() % 10);
    if (choice < 5 || live.empty()) {
      // The priority lies 1 to 200 past the clock, so a new entry is never due at the moment it is
      // inserted.
      auto entry = std::make_shared<Entry>(now + 1 + static_cast<std::int64_t>(random() % 200), step);
      queue.Insert(entry);
      live.push_back(entry);
    } else if (choice < 8) {
      const auto index = random() % live.size();
      queue.Remove(live[index]);
      live.erase(live.begin() + static_cast<std::ptrdiff_t>(index));
    } else {
      now += static_cast<std::int64_t>(random() % 30);
      std::vector<std::any> due;
      queue.OnProcess(due);
      for (const auto& entry : due) {
        queue.Call(entry);
      }
      std::vector<int> expected;
      // The model applies the same rule as the queue: a priority equal to the clock is due.
      // Entries handed out must have lost their position, and the rest must still have one.
      std::erase_if(live, [&](const EntryPointer& entry) {
        if (entry->Priority() <= now) {
          expected.push_back(entry->Tag);
          EXPECT_EQ(entry->Position(), -1);
          return true;
        }
        EXPECT_GE(entry->Position(), 0);
        return false;
      });
      ASSERT_TRUE(queue.IsConsistent()) << "at step " << step;
      // Ties may come out in any order, so both lists are sorted before they are compared.
      std::ranges::sort(expected);
      std::ranges::sort(called);
      ASSERT_EQ(called, expected) << "at step " << step;
      called.clear();
      if (!live.empty()) {
        const auto earliest = std::ranges::min(live, {}, &Entry::Priority);
        ASSERT_EQ(queue.Peak(), earliest->Priority());
      }
    }
  }
}

TEST(HeapQueue, TakesRequestsFromManyThreadsWhilePolled) {
  std::atomic<std::int64_t> now = 1;
  std::atomic<int> calls = 0;
  Queue queue("q", [&](const EntryPointer&) { ++calls; }, [&] { return now.load(); }, HeapPriorityTypes::Milliseconds);
  std::vector<std::thread> producers;
  for (int thread = 0; thread < 4; ++thread) {
    producers.emplace_back([&] {
      for (int index = 0; index < 500; ++index) {
        // Priorities run from 2 to 51 while the clock stands at 1, so the polls during the run
        // take requests in but find nothing due.
        auto entry = std::make_shared<Entry>(2 + index % 50);
        queue.Insert(entry);
        if (index % 5 == 0) {
          entry->Cancel();
          queue.Remove(entry);
        }
        (void)queue.IsEmpty();
        (void)queue.PeakExpire();
      }
    });
  }
  std::vector<std::any> due;
  for (int poll = 0; poll < 200; ++poll) {
    queue.OnProcess(due);
  }
  for (auto& producer : producers) {
    producer.join();
  }
  // Now everything left is due. Each thread cancels every fifth of its 500 entries, which leaves
  // 400 per thread and 1600 calls.
  now = 100;
  queue.OnProcess(due);
  for (const auto& entry : due) {
    queue.Call(entry);
  }
  EXPECT_EQ(calls.load(), 4 * 400);
  EXPECT_TRUE(queue.IsEmpty());
}

}  // namespace
}  // namespace Tavrin

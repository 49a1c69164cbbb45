/*
 * Tests expiry in Cache and CustomCache without a running scheduler. PollAfter moves the manual
 * clock, lets the queue's OnProcess collect the due entries and then runs Call on each; some tests
 * split these two steps to act in between. Removal callbacks append to removals, which shows what
 * left the cache, in which order and why.
 */
#include "kernel/collections/cache.h"

#include <thread>

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

// A value that says whether it may go, and counts how often it was disposed.
struct Lease final : ICacheable {
  bool IsExpired() const override { return Expired; }
  void Dispose() { ++Disposals; }

  bool Expired = false;
  int Disposals = 0;
};

class CacheTest : public testing::Test {
 protected:
  // The cache must be initialised before it takes entries with expiry. Nothing is passed in to
  // drive its queue, so entries expire only when a test polls.
  CacheTest() { cache->Initialize(nullptr); }

  // Moves the clock on and polls the queue as the scheduler does.
  void PollAfter(double seconds) {
    clock.Advance(TimeSpan::FromSeconds(seconds));
    std::vector<std::any> due;
    cache->Queue()->OnProcess(due);
    for (const auto& entry : due) {
      cache->Queue()->Call(entry);
    }
  }

  CustomCache::RemovedHandler Record() {
    return [this](const std::string& key, const std::any&, CacheEntryReason reason) {
      removals.push_back(key + (reason == CacheEntryReason::Expired ? " expired" : " removed"));
    };
  }

  // Starts on a whole second, which the checks with fractions of a second depend on. Declared
  // before the cache, whose initialiser uses it.
  ManualClock clock{DateTime::FromDate(2027, 1, 4, 12)};
  std::shared_ptr<CustomCache> cache = std::make_shared<CustomCache>("default", clock);
  std::vector<std::string> removals;
};

TEST_F(CacheTest, CountsSecondsFromTheMillennium) {
  EXPECT_EQ(CacheSeconds(DateTime::FromDate(2000, 1, 1)), 0);
  // Fractions are cut off, not rounded: 1.999 seconds count as 1.
  EXPECT_EQ(CacheSeconds(DateTime::FromDate(2000, 1, 1, 0, 0, 1).AddMilliseconds(999)), 1);
  // The last second that fits a signed 32-bit count.
  EXPECT_EQ(CacheSeconds(DateTime::FromDate(2068, 1, 19, 3, 14, 7)), 2'147'483'647);
}

TEST_F(CacheTest, KeysIgnoreLetterCase) {
  cache->Add("Level", 1, TimeSpan::Zero(), CacheExpiration::None);
  cache->Add("level", 2, TimeSpan::Zero(), CacheExpiration::None);
  EXPECT_EQ(cache->Count(), 1u);
  PollAfter(3600);
  EXPECT_EQ(cache->Count(), 1u) << "an entry without expiry stays";
  EXPECT_TRUE(cache->Queue()->IsEmpty());
}

TEST_F(CacheTest, AbsoluteEntriesGoOnceTheirWholeSecondsHavePassed) {
  // Cut to one whole second, so it is gone at 1 s and not at 1.9 s.
  cache->Add("short", 1, TimeSpan::FromSeconds(1.9), CacheExpiration::Absolute, Record());
  cache->Add("long", 2, TimeSpan::FromSeconds(5), CacheExpiration::Absolute, Record());
  PollAfter(0);
  PollAfter(1);
  EXPECT_THAT(removals, testing::ElementsAre("short expired"));
  // Reaches 4.9 s, which still counts as 4, so the five-second entry stays until the next tenth.
  PollAfter(3.9);
  EXPECT_EQ(cache->Count(), 1u);
  PollAfter(0.1);
  EXPECT_THAT(removals, testing::ElementsAre("short expired", "long expired"));
  EXPECT_EQ(cache->Count(), 0u);
}

TEST_F(CacheTest, ALeaseThatHasNotExpiredIsAskedAgain) {
  const auto sliding = std::make_shared<Lease>();
  const auto absolute = std::make_shared<Lease>();
  // Converted before it is stored, because std::any remembers the exact type and a
  // shared_ptr<Lease> would be a different one to any_cast.
  cache->Add("sliding", std::shared_ptr<ICacheable>(sliding), TimeSpan::FromSeconds(10), CacheExpiration::Sliding,
             Record());
  cache->Add("absolute", std::shared_ptr<ICacheable>(absolute), TimeSpan::FromSeconds(10), CacheExpiration::Absolute,
             Record());
  // Both are due at 10 s, but their leases say no. The absolute entry is asked again by 11 s,
  // while the sliding one gets a new term up to 20 s: still there at 19 s, gone one second later.
  PollAfter(10);
  EXPECT_EQ(cache->Count(), 2u);

  absolute->Expired = true;
  PollAfter(1);
  EXPECT_THAT(removals, testing::ElementsAre("absolute expired"));
  sliding->Expired = true;
  PollAfter(8);
  EXPECT_EQ(cache->Count(), 1u) << "the sliding one was renewed for another ten seconds";
  PollAfter(1);
  EXPECT_THAT(removals, testing::ElementsAre("absolute expired", "sliding expired"));
}

TEST_F(CacheTest, DisposesAnExpiredValueBeforeItsEntrysCallbackRunsOnce) {
  using LeaseCache = Cache<std::int64_t, std::shared_ptr<Lease>>;
  auto leases = std::make_shared<LeaseCache>("leases", clock);
  leases->Initialize(nullptr);
  const auto lease = std::make_shared<Lease>();
  lease->Expired = true;
  std::vector<int> seen;
  leases->Add(7, lease, TimeSpan::FromSeconds(2), CacheExpiration::Sliding,
              [&](const std::int64_t& key, const std::shared_ptr<Lease>& value, CacheEntryReason) {
                seen.push_back(static_cast<int>(key));
                seen.push_back(value->Disposals);
              });
  clock.Advance(TimeSpan::FromSeconds(2));
  std::vector<std::any> due;
  leases->Queue()->OnProcess(due);
  ASSERT_EQ(due.size(), 1u);
  leases->Queue()->Call(due[0]);
  // A repeated call for the same entry must neither dispose of the value nor run the handler
  // again.
  leases->Queue()->Call(due[0]);
  // Key 7, then a disposal count of 1, so the value was disposed of before the handler saw it.
  EXPECT_THAT(seen, testing::ElementsAre(7, 1));
  EXPECT_EQ(lease->Disposals, 1);
}

TEST_F(CacheTest, ARefusedAddStoresNothing) {
  // Both expiring modes need a positive duration; only None takes zero.
  EXPECT_THROW(cache->Add("key", 1, TimeSpan::Zero(), CacheExpiration::Absolute), std::invalid_argument);
  EXPECT_THROW(cache->Add("key", 1, TimeSpan::FromSeconds(-1), CacheExpiration::Sliding), std::invalid_argument);
  EXPECT_EQ(cache->Count(), 0u);

  auto uninitialised = std::make_shared<CustomCache>("new", clock);
  EXPECT_THROW(uninitialised->Add("key", 1, TimeSpan::FromSeconds(1), CacheExpiration::Absolute), std::logic_error);
  // The missing set-up is noticed before the entry is stored, not after.
  EXPECT_EQ(uninitialised->Count(), 0u);
}

TEST_F(CacheTest, ReAddingFollowsTheNewMode) {
  cache->Add("kept", 1, TimeSpan::FromSeconds(5), CacheExpiration::Absolute, Record());
  // The entry was queued by the first add; when its old time comes at 5 s, the new mode decides
  // and it stays.
  cache->Add("kept", 1, TimeSpan::Zero(), CacheExpiration::None, Record());
  cache->Add("started", 2, TimeSpan::Zero(), CacheExpiration::None, Record());
  cache->Add("started", 2, TimeSpan::FromSeconds(5), CacheExpiration::Absolute, Record());
  PollAfter(5);
  PollAfter(60);
  EXPECT_THAT(removals, testing::ElementsAre("started expired"));
  EXPECT_EQ(cache->Count(), 1u);
}

TEST_F(CacheTest, ReAddingAQueuedEntryMovesItsTime) {
  cache->Add("absolute", 1, TimeSpan::FromSeconds(5), CacheExpiration::Absolute, Record());
  cache->Add("sliding", 2, TimeSpan::FromSeconds(5), CacheExpiration::Sliding, Record());
  PollAfter(3);
  cache->Add("absolute", 1, TimeSpan::FromSeconds(5), CacheExpiration::Absolute, Record());
  // Re-added at 3 s for five seconds, the sliding entry now runs to 8 s: present at 7.9 s, gone a
  // tenth later.
  cache->Add("sliding", 2, TimeSpan::FromSeconds(5), CacheExpiration::Sliding, Record());
  PollAfter(2);
  EXPECT_THAT(removals, testing::ElementsAre("absolute expired")) << "met at its old time, due since the re-add";
  PollAfter(2.9);
  EXPECT_EQ(cache->Count(), 1u);
  PollAfter(0.1);
  EXPECT_THAT(removals, testing::ElementsAre("absolute expired", "sliding expired"));
}

TEST_F(CacheTest, AStaleEntryLeavesItsReplacementAlone) {
  cache->Add("key", 1, TimeSpan::FromSeconds(1), CacheExpiration::Absolute, Record());
  clock.Advance(TimeSpan::FromSeconds(1));
  std::vector<std::any> due;
  cache->Queue()->OnProcess(due);
  ASSERT_EQ(due.size(), 1u);

  // Removes the entry after the queue has handed it out as due but before it is called, so due[0]
  // refers to an entry no longer in the cache.
  EXPECT_TRUE(cache->Remove("KEY"));
  cache->Add("key", 2, TimeSpan::FromSeconds(30), CacheExpiration::Absolute, Record());
  cache->Queue()->Call(due[0]);

  // The handler ran once, with the key as spelled in Remove, and the late call did not touch the
  // replacement.
  EXPECT_THAT(removals, testing::ElementsAre("KEY removed"));
  EXPECT_EQ(cache->Count(), 1u);
  EXPECT_FALSE(cache->Remove("absent"));
}

TEST_F(CacheTest, TakesAddsFromManyThreadsWhilePolled) {
  std::vector<std::thread> threads;
  for (int thread = 0; thread < 3; ++thread) {
    threads.emplace_back([this, thread] {
      for (int index = 0; index < 300; ++index) {
        // Each thread uses 50 keys of its own, such as 1000 to 1049, and so meets its earlier
        // entries again in changing modes.
        const auto key = std::to_string(thread * 1000 + index % 50);
        const auto mode = index % 3 == 0 ? CacheExpiration::None : CacheExpiration::Absolute;
        cache->Add(key, index, TimeSpan::FromSeconds(1 + index % 4), mode);
        if (index % 7 == 0) {
          cache->Remove(key);
        }
      }
    });
  }
  // Moves the clock on by 5 seconds in all while the threads add and remove, so entries with terms
  // of 1 to 4 seconds fall due in the middle.
  for (int poll = 0; poll < 100; ++poll) {
    PollAfter(0.05);
  }
  for (auto& thread : threads) {
    thread.join();
  }
  PollAfter(10);
  for (const auto& key : {"0", "1000", "2000"}) {
    cache->Remove(key);
  }
  // Which entries remain depends on how the threads interleave, so only the bound of 3 times 50
  // distinct keys is certain.
  EXPECT_LE(cache->Count(), 150u);
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks two ends of a request's life: a cached state that expires and wakes its waiter, and a
 * processor that lets go of its clients. Each socket client puts a cache of its own into the
 * CacheTable it is given. Time comes from a ManualClock and expired entries are handled only when
 * Poll runs, so a test must first advance the clock and then poll.
 */
#include "kernel/app/request_processor.h"

#include <gmock/gmock.h>

namespace Tavrin {
namespace {

struct CountingSocket final : SocketClient {
  using SocketClient::SocketClient;
  // Only counts and does not call the base class, so whatever happens to the caches in these tests
  // is not this client's doing.
  void Dispose() override { ++Disposals; }
  int Disposals = 0;
};

// Does one round of the queue's work by hand: OnProcess collects the entries that are due, and
// Call then handles each of them.
void Poll(StateCache& cache) {
  std::vector<std::any> due;
  cache.Queue()->OnProcess(due);
  for (const auto& entry : due) {
    cache.Queue()->Call(entry);
  }
}

TEST(RequestProcessor, AStateThatOutstaysItsCacheWakesItsWaiter) {
  ManualClock clock;
  CacheTable caches;
  SocketClientDefault client(clock, nullptr, caches);
  auto state = std::make_shared<RequestState>();
  const auto completion = state->Completion();
  bool removed = false;
  client.Cache()->Add(1, state, TimeSpan::FromSeconds(30), CacheExpiration::Absolute,
                      [&](const std::int64_t&, const std::shared_ptr<RequestState>& value, CacheEntryReason reason) {
                        // The completion is looked at from inside the callback, because checking
                        // it afterwards could not show which of the two came first.
                        removed = value == state && reason == CacheEntryReason::Expired && completion.IsDone();
                      });
  clock.Advance(TimeSpan::FromSeconds(29));
  Poll(*client.Cache());
  EXPECT_FALSE(completion.IsDone());
  // The total is now exactly 30 seconds, and an entry expires on reaching its limit, not after
  // passing it.
  clock.Advance(TimeSpan::FromSeconds(1));
  Poll(*client.Cache());
  EXPECT_TRUE(completion.IsDone());
  EXPECT_TRUE(removed) << "the state was disposed before the entry's callback ran";
  state->Dispose();

  auto finished = std::make_shared<RequestState>();
  finished->MarkCompleted();
  finished->Dispose();
  // Disposing a state that was already marked completed does not signal its completion, unlike the
  // expired one above.
  EXPECT_FALSE(finished->Completion().IsDone());
  client.Dispose();
  // Repeated on purpose: a second Dispose must do no harm.
  client.Dispose();
}

TEST(RequestProcessor, LetsItsClientsGoOnceAndKeepsTheirCaches) {
  ManualClock clock;
  CacheTable caches;
  const auto first = std::make_shared<CountingSocket>(clock, nullptr, caches);
  const auto second = std::make_shared<CountingSocket>(clock, nullptr, caches);
  // Both clients share one table, so each cache needs a name of its own.
  EXPECT_NE(first->Cache()->Name(), second->Cache()->Name());
  EXPECT_THAT(first->Cache()->Name(),
              testing::MatchesRegex("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}"));

  RequestProcessor processor;
  processor.Sockets().Add("a", first);
  processor.Sockets().Add("b", second);
  processor.Https().Add("api", std::make_shared<RecordingHttpClient>());
  processor.Dispose();
  processor.Dispose();
  // The processor was disposed twice, but each client only once.
  EXPECT_EQ(first->Disposals, 1);
  EXPECT_EQ(second->Disposals, 1);
  EXPECT_EQ(processor.Https().Count(), 0u);
  // The processor empties its own lists but leaves the clients' caches in the table.
  EXPECT_EQ(caches.Count(), 2u);
  EXPECT_TRUE(caches.ContainsKey(first->Cache()->Name()));
}

}  // namespace
}  // namespace Tavrin

/*
 * Checks that an event survives what its handlers do during Raise: subscribing, unsubscribing,
 * throwing, even destroying it. It also checks that a handler bound to an owner ends with that
 * owner.
 */
#include "base/async/event.h"

#include <gmock/gmock.h>

#include "base/async/task.h"
#include "base/types/ref.h"
#include "support/reported_errors.h"

namespace Tavrin {
namespace {

struct Counter : Lifetime {
  Task<> Add(int amount) {
    Total += amount;
    co_return;
  }

  int Total = 0;
};

TEST(Event, MayBeChangedWhileItIsRaised) {
  Testing::ReportedErrors errors;
  Event<> event;
  std::string calls;
  Subscription removed;
  Subscription added;
  // In a single Raise this handler removes the second, adds another and throws. The removed one is
  // skipped, the added one is not called in this round, and the exception is reported instead of
  // stopping the last.
  const auto first = event.Subscribe([&] {
    removed.Reset();
    added = event.Subscribe([&] { calls += "added "; });
    throw std::runtime_error("broken");
  });
  removed = event.Subscribe([&] { calls += "removed "; });
  const auto last = event.Subscribe([&] { calls += "last "; });

  event.Raise();

  EXPECT_EQ(calls, "last ");
  EXPECT_EQ(errors.Take().size(), 1u);
}

TEST(Event, MayBeDestroyedByItsOwnHandler) {
  auto event = std::make_unique<Event<>>();
  // Once this returns, Raise may touch nothing of the event.
  const auto first = event->Subscribe([&] { event.reset(); });
  const auto second = event->Subscribe([] { ADD_FAILURE(); });
  event->Raise();
}

TEST(Event, HandlersAndReferencesEndWithTheirOwner) {
  Event<int> event;
  auto counter = std::make_unique<Counter>();
  const Ref<Counter> reference = *counter;
  // No subscription is kept here; the counter's lifetime ends it.
  event.Subscribe(*counter, &Counter::Add);
  event.Raise(3);
  EXPECT_EQ(reference->Total, 3);

  counter.reset();
  event.Raise(4);

  EXPECT_FALSE(event.HasSubscribers());
  EXPECT_EQ(reference, nullptr);
  EXPECT_THROW(*reference, DeadReference);
}

}  // namespace
}  // namespace Tavrin

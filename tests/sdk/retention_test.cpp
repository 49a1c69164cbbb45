/*
 * Runs a retention system against a virtual clock and collects the threshold events that it sends.
 * The fixture hands the system its delay, run time and sink as functions. Advancing the clock
 * finishes the waits that are due, upon which the system sends an event and asks for its next
 * wait.
 */
#include "sdk/analytics/retention.h"

#include <gmock/gmock.h>

#include "sdk/analytics/analytics_events.h"

namespace Kestro {
namespace {

using Tavrin::TimeSpan;

// A clock that moves only when the test says, and finishes the waits that end by then.
class VirtualTime {
 public:
  Tavrin::Task<> Delay(TimeSpan span, Tavrin::CancellationToken token) {
    // The end is stored as an absolute time: 15 minutes asked for at minute 5 end at minute 20.
    waits.push_back({now + span, {}, token});
    return waits.back().Done.GetTask();
  }

  void Advance(TimeSpan span) {
    now += span;
    // Finishing a wait can add another to the list, so the loop goes by index and reads the size
    // anew.
    for (std::size_t index = 0; index < waits.size(); ++index) {
      if (waits[index].Token.IsCancelled()) {
        waits[index].Done.SetResult();
      } else if (waits[index].Until <= now) {
        // The source is copied out and its entry erased before it is finished. The index steps
        // back for the erased entry; from 0 it wraps around, and the loop's increment brings it to
        // 0 again.
        auto done = waits[index].Done;
        waits.erase(waits.begin() + static_cast<std::ptrdiff_t>(index--));
        done.SetResult();
      }
    }
  }

  TimeSpan now;

 private:
  struct Wait {
    TimeSpan Until;
    Tavrin::TaskSource<> Done;
    Tavrin::CancellationToken Token;
  };
  std::vector<Wait> waits;
};

class RetentionTest : public testing::Test {
 protected:
  RetentionSystem MakeSystem() {
    return RetentionSystem(
        {.Delay = [this](TimeSpan span, Tavrin::CancellationToken token) { return time.Delay(span, token); },
         .RunTime = [this] { return time.now.TotalSeconds(); },
         .Send =
             [this](std::shared_ptr<AAnalyticsEvent> event) {
               sent.push_back(*std::dynamic_pointer_cast<RetentionThresholdEvent>(event));
             }});
  }

  VirtualTime time;
  std::vector<RetentionThresholdEvent> sent;
};

const std::vector<TimeSpan> Thresholds{TimeSpan::FromMinutes(5), TimeSpan::FromMinutes(15), TimeSpan::FromMinutes(30),
                                       TimeSpan::FromMinutes(60)};

TEST_F(RetentionTest, EachThresholdIsWaitedForAfterTheOneBefore) {
  RetentionSystem retention = MakeSystem();
  retention.StartTrackingRetention(Thresholds);
  // Small steps matter: after a single jump of 120 minutes the second wait would only begin at
  // minute 120.
  for (int minute = 0; minute < 120; ++minute) {
    time.Advance(TimeSpan::FromMinutes(1));
  }
  ASSERT_EQ(sent.size(), 4u);
  std::vector<double> minutes;
  std::vector<double> runTimes;
  for (const auto& event : sent) {
    minutes.push_back(event.ThresholdMinutes);
    runTimes.push_back(event.RunTime);
    EXPECT_TRUE(event.UserId.empty());
  }
  EXPECT_THAT(minutes, testing::ElementsAre(5, 15, 30, 60));
  // The waits add up: 5, 5 + 15 = 20, 50 and 110 minutes, times 60 seconds.
  EXPECT_THAT(runTimes, testing::ElementsAre(300, 1200, 3000, 6600));
  EXPECT_FALSE(retention.HasNextThreshold());
}

TEST_F(RetentionTest, CancellingStopsTheChain) {
  RetentionSystem retention = MakeSystem();
  Tavrin::CancellationSource cancellation;
  retention.StartTrackingRetention(Thresholds, cancellation.Token());
  time.Advance(TimeSpan::FromMinutes(10));
  cancellation.Cancel();
  time.Advance(TimeSpan::FromMinutes(200));
  EXPECT_EQ(sent.size(), 1u);

  RetentionSystem empty = MakeSystem();
  empty.StartTrackingRetention({});
  EXPECT_FALSE(empty.HasNextThreshold());
}

}  // namespace
}  // namespace Kestro

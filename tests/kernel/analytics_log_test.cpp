/*
 * Checks that AnalyticsLog refuses incomplete events, keeps early ones until Create supplies
 * processors, and then hands them on in a fixed order. The log is reached through static calls and
 * keeps its state between tests, so the fixture resets it before and after each one. Recorders
 * write into one vector owned by the test, which makes the order across processors visible.
 */
#include "kernel/log/analytics_log.h"

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"

namespace Tavrin {
namespace {

struct Recorder : IAnalyticsProcessor {
  explicit Recorder(std::string processorName, std::vector<std::string>& seen)
      : name(std::move(processorName)), log(seen) {}
  // Dereferences Action unchecked, which relies on the log refusing events without one.
  void Process(const AnalyticsEvent& event) override { log.push_back(name + ":" + *event.Action); }
  std::string name;
  std::vector<std::string>& log;
};

class AnalyticsLogTest : public testing::Test {
 protected:
  AnalyticsLogTest() { AnalyticsLog::ResetForTests(); }
  ~AnalyticsLogTest() override { AnalyticsLog::ResetForTests(); }
};

TEST_F(AnalyticsLogTest, EventNeedsAnActionThenACategory) {
  EXPECT_THROW(
      {
        try {
          AnalyticsLog::Event(AnalyticsEvent::Make("shop", std::nullopt, std::nullopt));
        } catch (const ArgumentNullError& error) {
          EXPECT_EQ(error.Parameter(), "Action");
          // Rethrown so that the enclosing EXPECT_THROW still sees the exception and can check its
          // type.
          throw;
        }
      },
      ArgumentNullError);
  try {
    // An empty category is refused, not just an absent one.
    AnalyticsLog::Event(AnalyticsEvent::Make("", std::nullopt, "buy"));
    ADD_FAILURE();
  } catch (const ArgumentNullError& error) {
    EXPECT_EQ(error.Parameter(), "Category");
  }
}

TEST_F(AnalyticsLogTest, BufferedEventsReachEachProcessorInOrderBeforeLaterOnes) {
  AnalyticsLog::Event(AnalyticsEvent::Make("c", std::nullopt, "one"));
  AnalyticsLog::Event(AnalyticsEvent::Make("c", std::nullopt, "two"));
  std::vector<std::string> seen;
  AnalyticsLog::Create({std::make_shared<Recorder>("a", seen), std::make_shared<Recorder>("b", seen)});
  AnalyticsLog::Event(AnalyticsEvent::Make("c", std::nullopt, "three"));

  // The backlog is replayed processor by processor, so a gets both events before b gets its first;
  // a live event goes to the processors in turn.
  EXPECT_EQ(seen, (std::vector<std::string>{"a:one", "a:two", "b:one", "b:two", "a:three", "b:three"}));
}

TEST_F(AnalyticsLogTest, BufferHoldsOneHundredAndOneEvents) {
  // Fills the buffer with e0 to e100; the event after the loop is the 102nd and is refused.
  for (int index = 0; index < 101; ++index) {
    AnalyticsLog::Event(AnalyticsEvent::Make("c", std::nullopt, "e" + std::to_string(index)));
  }
  try {
    AnalyticsLog::Event(AnalyticsEvent::Make("c", std::nullopt, "late"));
    ADD_FAILURE();
  } catch (const InvalidOperationError& error) {
    const std::string message = error.what();
    EXPECT_THAT(message, testing::StartsWith("There have been more than 100 trace events before a manager has been "
                                             "created!\nMessages:\n"));
    EXPECT_THAT(message, testing::HasSubstr("action: e100\n"));
    EXPECT_THAT(message, testing::Not(testing::HasSubstr("late")));
  }
}

TEST_F(AnalyticsLogTest, TextListsWhatIsPresentAndEveryNumber) {
  const auto text = AnalyticsEvent::Make("shop", std::nullopt, "buy").ToString();
  // The absent second argument leaves no line, while the numbers are printed even at zero.
  EXPECT_EQ(text, "user_id: 0\ncategory: shop\naction: buy\nv1: 0\nv2: 0\nv3: 0\nv4: 0\nversion: 0\n");
}

}  // namespace
}  // namespace Tavrin

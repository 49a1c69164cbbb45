/*
 * Drives a PerformanceLogger with a clock that moves only by hand, so durations can be compared
 * exactly. The first mark of a name opens a step and the second closes it; the tests then read the
 * step alone, within the report text, or from the file the report is appended to. Reading a step
 * that is still open throws.
 */
#include "widgets/performance_logger.h"

#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "support/temporary_folder.h"

namespace Tavrin::Lumex {
namespace {

class PerformanceLoggerTest : public testing::Test {
 protected:
  // Opens and closes a step that lasts the given time.
  void Step(std::string_view name, TimeSpan lasting) {
    log.Add(name);
    clock.Advance(lasting);
    log.Add(name);
  }

  // Must stay above the log: members are built in declaration order, and the log is built from
  // this clock.
  ManualClock clock;
  PerformanceLogger log{clock};
};

TEST_F(PerformanceLoggerTest, OnlyTheFirstStartAndEndOfAStepCount) {
  log.Add("RegisterApis");
  clock.Advance(TimeSpan::FromMilliseconds(250));
  log.Add("RegisterApis");
  clock.Advance(TimeSpan::FromSeconds(3));
  // A third mark, 3 s later, changes nothing: the step still lasts 250 ms.
  log.Add("RegisterApis");
  EXPECT_DOUBLE_EQ(log.GetTimeInMilliseconds("RegisterApis"), 250);
  // A name never marked reads as 0, whereas a step left open throws.
  EXPECT_EQ(log.GetTimeInMilliseconds("NeverMarked"), 0);
  EXPECT_TRUE(log.IsMeasured("RegisterApis"));
  EXPECT_FALSE(log.IsMeasured("NeverMarked"));

  log.Add("Open");
  EXPECT_FALSE(log.IsMeasured("Open"));
  EXPECT_THROW(log.GetTimeInMilliseconds("Open"), std::out_of_range);
  // One open step is enough to make the whole report throw, though RegisterApis is closed.
  EXPECT_THROW(log.GetLogText(), std::out_of_range);
}

TEST_F(PerformanceLoggerTest, ReportListsStepsByBandInTheOrderFirstMarked) {
  // Marked first, yet listed after Middle, because the band below one second is printed first;
  // marking order counts only within a band.
  Step("LoadingTime", TimeSpan::FromMilliseconds(1500));
  Step("Quick", TimeSpan::FromMilliseconds(50));
  // Exactly 1 s belongs to the upper band.
  Step("ExactlyOneSecond", TimeSpan::FromSeconds(1));
  Step("Tenth", TimeSpan::FromMilliseconds(100));
  Step("Middle", TimeSpan::FromMilliseconds(420));
  // 75.25 s prints as 01:15:2500: minutes, seconds, then four digits of fraction, just as 420 ms
  // gives 4200.
  Step("Long", TimeSpan::FromSeconds(75.25));
  // A tenth of a second is just under the single-precision bound, so it is not listed.
  EXPECT_EQ(log.GetLogText(),
            "Bigger than 0.1s and Less than 1s\n"
            "Duration: 00:00:4200: Middle\n"
            "Bigger than 1s\n"
            "Duration: 00:01:5000: LoadingTime\n"
            "Duration: 00:01:0000: ExactlyOneSecond\n"
            "Duration: 01:15:2500: Long");
}

TEST_F(PerformanceLoggerTest, StartIsTheSoftStartOnceThereIsOne) {
  log.StartCold();
  clock.Advance(TimeSpan::FromMilliseconds(2500.7));
  // The fraction is dropped, not rounded: 2500.7 would round to 2501.
  EXPECT_EQ(log.GetMillisecondsFromStart(), 2500);
  log.StartSoft();
  clock.Advance(TimeSpan::FromMilliseconds(40));
  EXPECT_EQ(log.GetMillisecondsFromStart(), 40);
}

TEST_F(PerformanceLoggerTest, ActionThatThrowsLeavesItsStepOpen) {
  log.AddFunction([this] { clock.Advance(TimeSpan::FromMilliseconds(30)); }, "Fine");
  EXPECT_DOUBLE_EQ(log.GetTimeInMilliseconds("Fine"), 30);
  // The exception reaches the caller and skips the closing mark, so the read below finds an open
  // step.
  EXPECT_THROW(log.AddFunction([] { throw std::runtime_error("broken"); }, "Broken"), std::runtime_error);
  EXPECT_THROW(log.GetTimeInMilliseconds("Broken"), std::out_of_range);

  // The clock goes in as an argument because a coroutine's frame keeps its parameters, while
  // captures would live in the temporary lambda.
  const int answer = log.AddFunction(
                            [](ManualClock* moved) -> Task<int> {
                              moved->Advance(TimeSpan::FromMilliseconds(7));
                              co_return 42;
                            }(&clock),
                            "Task")
                         .Result();
  EXPECT_EQ(answer, 42);
  // The task ran before its start was marked, as a task starts at once.
  EXPECT_DOUBLE_EQ(log.GetTimeInMilliseconds("Task"), 0);
}

TEST_F(PerformanceLoggerTest, SavedReportIsAppendedToTheLogFile) {
  Testing::TemporaryFolder folder;
  Step("LoadingTime", TimeSpan::FromSeconds(2));
  ASSERT_TRUE(log.SaveLogsToFile(folder.Path(), "1.0.0", "ss"));
  // The clock stands still between the two saves, so both entries carry the same time and the file
  // holds one text twice.
  ASSERT_TRUE(log.SaveLogsToFile(folder.Path(), "1.0.0", "ss"));
  EXPECT_TRUE(log.Saved());

  std::ifstream file(PerformanceLogger::GetLogFilePath(folder.Path()));
  std::stringstream text;
  text << file.rdbuf();
  const std::string one = "\n" + clock.UtcNow().ToString() +
                          ", 1.0.0 ss\nDuration: 00:02:0000: LoadingTime\n\n"
                          "Bigger than 0.1s and Less than 1s\n\nBigger than 1s\nDuration: 00:02:0000: LoadingTime\n";
  EXPECT_EQ(text.str(), one + one);
}

}  // namespace
}  // namespace Tavrin::Lumex

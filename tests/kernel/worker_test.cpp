/*
 * Checks named background workers that run a handler again and again, on a thread or a timer, once
 * the application has prepared. Workers are kept by name in a static factory, so the fixture
 * destroys them after each test. Handlers run on other threads and report through Runs, on which
 * the test thread waits. The cases cover the pause between runs, the start during preparation,
 * failing handlers, overruns and disposal.
 */
#include "kernel/async/worker.h"

#include <condition_variable>
#include <thread>

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

using Testing::TestApplication;

// Counts a worker's runs, and lets the test wait for a number of them.
class Runs {
 public:
  // May be called from any thread; the status is stored under the lock so that a waiting WaitFor
  // sees it when woken.
  void Add(ApplicationStatus status) {
    const std::scoped_lock lock(mutex);
    statuses.push_back(status);
    changed.notify_all();
  }

  // Fails the test rather than hanging it when the runs never come.
  std::vector<ApplicationStatus> WaitFor(std::size_t count) {
    // The count is a minimum, as a worker may add more runs before the wait returns. The result is
    // a copy made under the lock, so later runs cannot disturb the caller.
    std::unique_lock lock(mutex);
    EXPECT_TRUE(changed.wait_for(lock, std::chrono::seconds(20), [&] { return statuses.size() >= count; }));
    return statuses;
  }

 private:
  std::mutex mutex;
  std::condition_variable changed;
  std::vector<ApplicationStatus> statuses;
};

class WorkerTest : public testing::Test {
 protected:
  // `whilePreparing` runs in the application's prepare step, after its create step has disposed every worker.
  void Load(std::function<void()> whilePreparing = [] {}) {
    auto host = std::make_shared<TestApplication>();
    // The host's own registrations are copied into the lambda, because this assignment replaces
    // them, and they run first.
    host->Registrations = [registrations = host->Registrations, whilePreparing](ApplicationContext& context) {
      registrations(context);
      whilePreparing();
    };
    testing::internal::CaptureStdout();
    ApplicationManager::LoadAsync({}, host, "game").Wait();
    testing::internal::GetCapturedStdout();
  }

  // Records the application's status at the moment of each run, which lets a test prove that no
  // run came too early. The handler keeps a pointer to the fixture.
  WorkerHandler Counting() {
    return [this] {
      runs.Add(ApplicationManager::Status());
      return CompletedTask();
    };
  }

  // Runs before the members are destroyed, so the workers are told to go while the Runs object
  // their handlers write to still exists.
  ~WorkerTest() override { WorkerFactory::Destroy(); }

  Testing::UnloadsApplication unloads;
  Runs runs;
};

TEST(Worker, WaitAfterARunIsWhatIsLeftOfTheInterval) {
  const auto ms = [](double count) { return TimeSpan::FromMilliseconds(count); };
  struct Case {
    TimeSpan Interval;
    TimeSpan Duration;
    TimeSpan Wait;
  };
  // The wait is the interval less the duration, never below zero: 10 - 3 = 7, while 10 - 25 gives
  // 0.
  const Case cases[] = {
      {ms(10), ms(3), ms(7)}, {ms(10), ms(25), ms(0)}, {ms(10), ms(0), ms(10)}, {ms(0), ms(5), ms(0)}};
  for (const auto& entry : cases) {
    EXPECT_EQ(Worker::ProcessStats(entry.Interval, entry.Duration), entry.Wait);
  }
}

TEST_F(WorkerTest, CreationChecksItsArgumentsAndANameGivesOneWorker) {
  const auto handler = Counting();
  EXPECT_THROW(WorkerFactory::Create("", handler, {}, WorkerModel::Thread), ArgumentNullError);
  EXPECT_THROW(WorkerFactory::Create("w", nullptr, {}, WorkerModel::Thread), ArgumentNullError);
  EXPECT_THROW(WorkerFactory::Create("w", handler, {TimeSpan::FromMilliseconds(-1)}, WorkerModel::Thread),
               ArgumentOutOfRangeError);
  // None of the refused calls may leave a worker behind under that name.
  EXPECT_EQ(WorkerFactory::Find("w"), nullptr);

  const auto first = WorkerFactory::Create("w", handler, {TimeSpan::FromHours(1)}, WorkerModel::Thread);
  // An existing name wins over the new request: the first worker comes back, still on the thread
  // model and not a timer. Names are case-sensitive, so "W" is another worker.
  const auto again = WorkerFactory::CreateTimer("w", handler, TimeSpan::FromHours(2));
  const auto other = WorkerFactory::Create("W", handler, {TimeSpan::FromHours(1)}, WorkerModel::Thread);
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->Model(), WorkerModel::Thread);
  EXPECT_NE(other, first);
}

TEST_F(WorkerTest, RunsOnlyOnceTheApplicationHasPrepared) {
  // A zero interval makes the worker eager to run while preparation is still under way, so a run
  // that came too early would show up in the recorded statuses.
  Load([this] { WorkerFactory::Create("early", Counting(), {TimeSpan::Zero()}, WorkerModel::Thread); });
  for (const auto status : runs.WaitFor(3)) {
    EXPECT_GE(status, ApplicationStatus::Prepared);
  }
}

TEST_F(WorkerTest, TimerSkipsTicksBeforeTheApplicationHasPrepared) {
  // At 1 ms, ticks can fall within the preparation; these must pass without calling the handler.
  Load([this] { WorkerFactory::CreateTimer("timer", Counting(), TimeSpan::FromMilliseconds(1)); });
  for (const auto status : runs.WaitFor(2)) {
    EXPECT_GE(status, ApplicationStatus::Prepared);
  }
}

TEST_F(WorkerTest, FailedRunIsLoggedOrHandledAndTheWorkerGoesOn) {
  Load();
  Testing::LogRecords records;
  WorkerFactory::Create(
      "failing",
      [this]() -> Task<> {
        runs.Add(ApplicationStatus::Ready);
        // The lambda contains no co_return and so is no coroutine: the exception leaves the call
        // itself instead of travelling in the returned task.
        throw std::runtime_error("run failed");
      },
      {TimeSpan::Zero()}, WorkerModel::Thread);
  runs.WaitFor(3);
  WorkerFactory::Destroy();
  const auto errors = records.Errors();
  // Each run is counted before it throws, so after three counted runs only the first two are sure
  // to have been logged.
  ASSERT_GE(errors.size(), 2u);
  EXPECT_THAT(errors[0].Header, testing::HasSubstr(".failing.OnProcessAsync"));

  std::atomic<int> handled = 0;
  Runs second;
  WorkerFactory::Create(
      "handled", []() -> Task<> { throw std::runtime_error("run failed"); }, {TimeSpan::Zero()}, WorkerModel::Thread,
      [&](const std::exception_ptr&) {
        ++handled;
        second.Add(ApplicationStatus::Ready);
      });
  second.WaitFor(2);
  // The error handler refers to local variables, so the worker has to be destroyed here; the
  // fixture's destructor would come after they are gone.
  WorkerFactory::Destroy();
  EXPECT_GE(handled, 2);
}

TEST_F(WorkerTest, FailingErrorHandlerEndsTheWorkerWithACriticalRecord) {
  Load();
  Runs critical;
  const auto subscription = Log::Subscribe([&](const LogMessage& record) {
    if (record.Message.starts_with("CRITICAL")) {
      critical.Add(ApplicationStatus::Ready);
    }
  });
  std::atomic<int> attempts = 0;
  WorkerFactory::Create(
      "doomed",
      [&]() -> Task<> {
        ++attempts;
        throw std::runtime_error("run failed");
      },
      {TimeSpan::Zero()}, WorkerModel::Thread, [](const std::exception_ptr&) { throw std::logic_error("handler"); });

  critical.WaitFor(1);
  WorkerFactory::Destroy();
  // With a zero interval a surviving worker would run again at once, so a single attempt shows
  // that the exception from the error handler ended it.
  EXPECT_EQ(attempts, 1);
}

TEST_F(WorkerTest, ARunThatOverrunsItsIntervalLeavesATraceLineAndTheNextFollowsAtOnce) {
  Load();
  Runs overruns;
  std::vector<std::string> lines;
  const auto subscription = Log::Subscribe([&](const LogMessage& record) {
    if (record.Message.starts_with("Critical duration '")) {
      // The line is stored before the run is counted, so once WaitFor returns the first line is
      // there.
      lines.push_back(record.Message + " @ " + record.Header);
      overruns.Add(ApplicationStatus::Ready);
    }
  });
  std::atomic<int> attempts = 0;
  WorkerFactory::Create(
      "slow",
      [&]() -> Task<> {
        // Only the first run sleeps, and its 130 ms exceed the interval of 100. The pattern below
        // allows 0.13 up to just under 0.2 seconds, leaving room for a late wake-up.
        if (++attempts == 1) {
          std::this_thread::sleep_for(std::chrono::milliseconds(130));
        }
        co_return;
      },
      {TimeSpan::FromMilliseconds(100)}, WorkerModel::Thread);
  overruns.WaitFor(1);
  WorkerFactory::Destroy();
  ASSERT_FALSE(lines.empty());
  EXPECT_THAT(lines[0],
              testing::MatchesRegex(R"(Critical duration '00:00:00\.1[3-9][0-9]*' interval '00:00:00'!.*slow.*)"));
}

TEST_F(WorkerTest, DisposingTwiceIsHarmless) {
  const auto worker = WorkerFactory::Create("once", Counting(), {TimeSpan::FromHours(1)}, WorkerModel::Thread);
  // The first disposal requests cancellation and takes the worker out of the factory. The second
  // therefore finds nothing to do, and Remove reports false.
  worker->Dispose();
  EXPECT_TRUE(worker->IsCancellationRequested());
  EXPECT_EQ(WorkerFactory::Find("once"), nullptr);
  EXPECT_NO_THROW(worker->Dispose());
  EXPECT_FALSE(WorkerFactory::Remove(*worker));
}

}  // namespace
}  // namespace Tavrin

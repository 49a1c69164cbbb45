#include "kernel/async/scheduler.h"

#include <atomic>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include <gmock/gmock.h>

#include "kernel/app/application_error.h"
#include "kernel/async/job_manager.h"
#include "kernel/async/weak_default.h"
#include "kernel/async/worker.h"
#include "kernel/registry/instance_provider.h"
#include "kernel_fixtures.h"

namespace Tavrin {
namespace {

// A queue whose due entries are names; a name "fail" makes its callback throw.
class ListedQueue final : public IHeapQueue {
 public:
  ListedQueue(std::string queueName, std::vector<std::string>& seen) : name(std::move(queueName)), log(seen) {}

  void OnProcess(std::vector<std::any>& expired) override {
    log.push_back(name + " polled");
    for (auto& entry : std::exchange(Due, {})) {
      expired.emplace_back(std::move(entry));
    }
  }

  void Call(const std::any& entry) override {
    const auto& text = std::any_cast<const std::string&>(entry);
    if (text == "fail") {
      throw std::runtime_error("callback failed");
    }
    log.push_back(name + " " + text);
    if (OnCall) {
      OnCall();
    }
  }

  std::vector<std::string> Due;
  std::function<void()> OnCall;

 private:
  std::string name;
  std::vector<std::string>& log;
};

TEST(Scheduler, PollsQueuesInOrderAndAFailingCallbackLosesNoOtherEntry) {
  Testing::LogRecords records;
  std::vector<std::string> seen;
  Scheduler scheduler("test", TimeSpan::Zero());
  const auto first = std::make_shared<ListedQueue>("A", seen);
  const auto second = std::make_shared<ListedQueue>("B", seen);
  scheduler.Register(first);
  scheduler.Register(second);
  first->Due = {"one", "fail", "two"};
  second->Due = {"three"};

  scheduler.Poll();

  EXPECT_EQ(seen, (std::vector<std::string>{"A polled", "A one", "A two", "B polled", "B three"}));
  const auto errors = records.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Message, testing::HasSubstr("callback failed"));
  EXPECT_THAT(errors[0].Header, testing::HasSubstr(".Scheduler"));
}

TEST(Scheduler, QueueRegisteredDuringAPollIsPolledFromTheNextOn) {
  std::vector<std::string> seen;
  Scheduler scheduler("test", TimeSpan::Zero());
  const auto first = std::make_shared<ListedQueue>("A", seen);
  const auto late = std::make_shared<ListedQueue>("B", seen);
  first->Due = {"one"};
  first->OnCall = [&] { scheduler.Register(late); };
  scheduler.Register(first);

  scheduler.Poll();
  EXPECT_EQ(seen, (std::vector<std::string>{"A polled", "A one"}));
  scheduler.Poll();
  EXPECT_EQ(seen.back(), "B polled");
}

TEST(Scheduler, ChecksItsArguments) {
  EXPECT_THROW(Scheduler("", TimeSpan::Zero()), ArgumentNullError);
  EXPECT_THROW(Scheduler("test", TimeSpan::FromMilliseconds(-1)), ArgumentOutOfRangeError);
}

TEST(Scheduler, SecondSchedulerIsGivenTheFirstOnesWorkerAndLeavesIt) {
  const auto first = Scheduler::Create("one", TimeSpan::FromHours(1));
  const auto worker = WorkerFactory::Find("Scheduler");
  ASSERT_NE(worker, nullptr);
  {
    const auto second = Scheduler::Create("two", TimeSpan::FromHours(1));
    EXPECT_EQ(WorkerFactory::Find("Scheduler"), worker);
  }
  EXPECT_FALSE(worker->IsCancellationRequested());
  first->Dispose();
  EXPECT_TRUE(worker->IsCancellationRequested());
  EXPECT_EQ(WorkerFactory::Find("Scheduler"), nullptr);
}

// Many threads that ask at once share the one instance made; once its owner lets it go the next ask makes another,
// and a make that throws leaves nothing held.
TEST(WeakDefault, MakesOneForAllWhoAskAtOnceAndAnotherOnceTheOwnerLetsGo) {
  WeakDefault<int> held;
  std::atomic<int> made = 0;
  std::vector<std::shared_ptr<int>> seen(8);
  {
    std::vector<std::jthread> askers;
    for (auto& each : seen) {
      askers.emplace_back([&] {
        each = held.GetOrMake([&] {
          ++made;
          return std::make_shared<int>(1);
        });
      });
    }
  }
  EXPECT_EQ(made, 1);
  for (const auto& each : seen) {
    EXPECT_EQ(each, seen.front());
  }
  EXPECT_EQ(held.Get(), seen.front());

  seen.clear();
  EXPECT_EQ(held.Get(), nullptr) << "held weakly";
  EXPECT_THROW(held.GetOrMake([]() -> std::shared_ptr<int> { throw std::runtime_error("not yet"); }),
               std::runtime_error);
  EXPECT_EQ(held.Get(), nullptr);
  const auto next = held.GetOrMake([] { return std::make_shared<int>(2); });
  EXPECT_EQ(*held.Get(), 2);
  held.Reset();
  EXPECT_EQ(held.Get(), nullptr);
}

// A job that counts its runs and then does what the test asks.
class CountingJob final : public JobOneTimeModel {
 public:
  using JobOneTimeModel::JobOneTimeModel;

  void Run() override {
    ++Runs;
    if (Then) {
      Then(*this);
    }
  }

  int Runs = 0;
  std::function<void(CountingJob&)> Then;
};

class JobManagerTest : public testing::Test {
 protected:
  JobManagerTest() {
    const auto locator = std::make_shared<InstanceLocator>();
    locator->Register<Scheduler>(CreationMode::Singleton, [this] { return scheduler; });
    InstanceProvider::SetLocator(locator);
  }
  ~JobManagerTest() override { InstanceProvider::Reset(); }

  std::shared_ptr<CountingJob> Job(DateTime due) { return std::make_shared<CountingJob>("count", due); }

  static inline const DateTime Past = DateTime::FromDate(2000, 1, 1);
  static inline const DateTime Future = DateTime::FromDate(9000, 1, 1);
  std::shared_ptr<Scheduler> scheduler = std::make_shared<Scheduler>("test", TimeSpan::Zero());
};

TEST_F(JobManagerTest, DueJobRunsOnceUnlessItGivesItselfANewDuePoint) {
  JobManager jobs;
  const auto once = Job(Past);
  const auto again = Job(Past);
  again->Then = [](CountingJob& job) {
    if (job.Runs == 1) {
      job.SetDue(Past);
    }
  };
  const auto later = Job(Past);
  later->Then = [](CountingJob& job) { job.SetDue(Future); };
  jobs.Add(once);
  jobs.Add(again);
  jobs.Add(later);

  for (int poll = 0; poll < 3; ++poll) {
    scheduler->Poll();
  }

  EXPECT_EQ(once->Runs, 1);
  EXPECT_EQ(again->Runs, 2);
  EXPECT_EQ(later->Runs, 1);
  EXPECT_GE(later->Position(), 0);
}

TEST_F(JobManagerTest, FailingJobIsLoggedAndStillQueuedAgainWhenItAskedTo) {
  Testing::LogRecords records;
  JobManager jobs;
  const auto job = Job(Past);
  job->Then = [](CountingJob& self) {
    if (self.Runs == 1) {
      self.SetDue(Past);
      throw std::runtime_error("job failed");
    }
  };
  jobs.Add(job);

  scheduler->Poll();
  scheduler->Poll();

  EXPECT_EQ(job->Runs, 2);
  const auto errors = records.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_THAT(errors[0].Header, testing::HasSubstr(".count"));
}

TEST_F(JobManagerTest, JobCancelledBeforeItIsDueNeverRuns) {
  JobManager jobs;
  const auto cancelled = Job(Past);
  const auto disposed = Job(Past);
  jobs.Add(cancelled);
  jobs.Add(disposed);
  cancelled->SetCanceled(false);
  EXPECT_FALSE(cancelled->Canceled());
  cancelled->SetCanceled(true);
  disposed->Dispose();

  scheduler->Poll();

  EXPECT_EQ(cancelled->Runs, 0);
  EXPECT_EQ(disposed->Runs, 0);
}

TEST_F(JobManagerTest, AsyncJobIsQueuedAgainWhenItFinishes) {
  struct Waiting final : JobOneTimeModel {
    Waiting() : JobOneTimeModel("waiting", Past, true) {}
    Task<> RunAsync() override {
      ++Runs;
      const auto release = Release;
      co_await release.GetTask();
      SetDue(Past);
    }
    int Runs = 0;
    TaskSource<> Release;
  };
  JobManager jobs;
  const auto job = std::make_shared<Waiting>();
  jobs.Add(job);

  scheduler->Poll();
  scheduler->Poll();
  EXPECT_EQ(job->Runs, 1);
  job->Release.SetResult();
  job->Release = TaskSource<>();
  scheduler->Poll();
  EXPECT_EQ(job->Runs, 2);
  // Its second run still waits, so a poll finds nothing to run.
  scheduler->Poll();
  EXPECT_EQ(job->Runs, 2);
  job->Dispose();
  job->Release.SetResult();
}

TEST_F(JobManagerTest, PeriodicJobNamesIgnoreCase) {
  struct Quiet final : JobModel {
    void Run() override {}
  };
  JobManager jobs;
  jobs.AddPeriodic("Backup", std::make_shared<Quiet>(), TimeSpan::FromHours(1));
  jobs.AddPeriodic("backup", std::make_shared<Quiet>(), TimeSpan::FromHours(1));
  EXPECT_EQ(jobs.PeriodicCount(), 1u);
  jobs.Dispose();
  EXPECT_EQ(jobs.PeriodicCount(), 0u);
  WorkerFactory::Destroy();
}

}  // namespace
}  // namespace Tavrin

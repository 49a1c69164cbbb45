#include "kernel/async/job_manager.h"

#include "base/strings.h"
#include "kernel/app/application_error.h"
#include "kernel/async/scheduler.h"
#include "kernel/async/worker.h"
#include "kernel/log/log.h"

namespace Tavrin {

JobModel::~JobModel() {
  Dispose();
}

void JobModel::Dispose() {
  const auto stopped = std::exchange(timer, nullptr);
  if (!stopped) {
    return;
  }
  try {
    stopped->Dispose();
  } catch (...) {
    Log::Error(std::current_exception());
  }
}

void JobOneTimeModel::Run() {
  throw NotImplementedError("The job '" + name + "' does no work.");
}

Task<> JobOneTimeModel::RunAsync() {
  throw NotImplementedError("The job '" + name + "' does no work.");
}

JobManager::JobManager() {
  const auto scheduler = Scheduler::Default();
  auto self = std::make_shared<std::weak_ptr<Queue>>();
  oneTimeJobs = Queue::Create(
      scheduler.get(), "job", [self](const std::shared_ptr<JobOneTimeModel>& entry) { Elapsed(*self, entry); }, {},
      HeapPriorityTypes::Milliseconds);
  *self = oneTimeJobs;
}

void JobManager::AddPeriodic(const std::string& name, std::shared_ptr<JobModel> job, TimeSpan period) {
  const auto key = ToLower(name);
  std::shared_ptr<JobModel> replaced;
  {
    const std::scoped_lock lock(mutex);
    if (const auto found = periodicalJobs.find(key); found != periodicalJobs.end()) {
      replaced = found->second;
    }
    const std::weak_ptr<JobModel> runs = job;
    job->timer = WorkerFactory::CreateTimer(
        "job." + key,
        [runs] {
          if (const auto alive = runs.lock()) {
            alive->Run();
          }
          return CompletedTask();
        },
        period);
    periodicalJobs.insert_or_assign(key, std::move(job));
  }
  if (replaced) {
    replaced->Dispose();
  }
}

void JobManager::Add(std::shared_ptr<JobOneTimeModel> job) {
  oneTimeJobs->Insert(std::move(job));
}

void JobManager::OnOneTimeJobElapsed(const std::shared_ptr<JobOneTimeModel>& entry) {
  Elapsed(oneTimeJobs, entry);
}

void JobManager::Elapsed(const std::weak_ptr<Queue>& queue, const std::shared_ptr<JobOneTimeModel>& entry) {
  if (!entry || entry->Priority() < 1) {
    return;
  }
  const auto suffix = entry->Name().empty() ? std::string("JOB_ENTRY_IS_NULL") : entry->Name();
  try {
    entry->priority.exchange(-1);
    if (entry->IsAsync()) {
      // The poll goes on at the job's first wait; the job is queued again once it has finished.
      Detach(FinishAsync(queue, entry, entry->RunAsync(), suffix));
      return;
    }
    entry->Run();
  } catch (...) {
    Log::Error(std::current_exception(), {}, {.HeaderSuffix = suffix});
  }
  RequeueIfDue(queue, entry);
}

Task<> JobManager::FinishAsync(std::weak_ptr<Queue> queue, std::shared_ptr<JobOneTimeModel> entry, Task<> running,
                               std::string suffix) {
  std::exception_ptr failure;
  try {
    co_await running;
  } catch (...) {
    failure = std::current_exception();
  }
  if (failure && !IsCancellation(failure)) {
    Log::Error(failure, {}, {.HeaderSuffix = suffix});
  }
  RequeueIfDue(queue, entry);
}

void JobManager::RequeueIfDue(const std::weak_ptr<Queue>& queue, const std::shared_ptr<JobOneTimeModel>& entry) {
  if (entry->Priority() < 1) {
    return;
  }
  if (const auto alive = queue.lock()) {
    alive->Insert(entry);
  }
}

void JobManager::Dispose() {
  decltype(periodicalJobs) jobs;
  {
    const std::scoped_lock lock(mutex);
    jobs = std::exchange(periodicalJobs, {});
  }
  for (const auto& [name, job] : jobs) {
    job->Dispose();
  }
  oneTimeJobs->Clear();
}

std::size_t JobManager::PeriodicCount() const {
  const std::scoped_lock lock(mutex);
  return periodicalJobs.size();
}

}  // namespace Tavrin

// The application's home for background jobs: periodic ones, each on a timer of its own, and one-time ones, which
// wait in a heap queue that the scheduler polls and run once when they come due, unless they give themselves a new
// due point while they run.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "base/async/task.h"
#include "base/date_time.h"
#include "base/types/ordered_map.h"
#include "kernel/collections/heap_queue.h"
#include "kernel/registry/instance_locator.h"

namespace Tavrin {

class Worker;

// A job that runs every period until it is disposed.
class JobModel : public IDisposable {
 public:
  ~JobModel() override;

  virtual void Run() = 0;

  // Stops the job's timer; a run in progress finishes.
  void Dispose() override;

 private:
  friend class JobManager;
  std::shared_ptr<Worker> timer;
};

// A job that runs when the queue's clock reaches its priority: 100-ns ticks of the UTC time since the year 1, as a
// DateTime counts them. A priority of 0 or below cancels it.
class JobOneTimeModel : public IHeapEntry<std::int64_t>, public IDisposable {
 public:
  JobOneTimeModel(std::string name, DateTime due, bool isAsync = false)
      : priority(due.Ticks()), name(std::move(name)), async(isAsync) {}

  std::int64_t Priority() const override { return priority.load(); }
  bool Canceled() const override { return priority.load() < 1; }
  int Position() const override { return position.load(); }
  void SetPosition(int value) override { position.store(value); }

  // Setting true cancels the job; false does nothing.
  void SetCanceled(bool canceled) {
    if (canceled) {
      priority.exchange(-1);
    }
  }
  void Dispose() override { priority.exchange(-1); }

  // A job that wants to run again gives itself a later due point while it runs.
  void SetDue(DateTime due) { priority.store(due.Ticks()); }

  const std::string& Name() const { return name; }
  bool IsAsync() const { return async; }

  // The work; a job overrides the one it uses.
  virtual void Run();
  virtual Task<> RunAsync();

 private:
  friend class JobManager;
  std::atomic<std::int64_t> priority;
  std::string name;
  bool async;
  std::atomic<int> position = -1;
};

class JobManager final : public IDisposable {
 public:
  // Builds the "job" queue on the default scheduler.
  JobManager();

  // Runs the job every period on a timer of its own. A name given before, in any letter case, replaces that job.
  void AddPeriodic(const std::string& name, std::shared_ptr<JobModel> job, TimeSpan period);

  // Queues the job; it runs at the scheduler's first poll after it is due.
  void Add(std::shared_ptr<JobOneTimeModel> job);

  // The queue's callback: runs a due job, logs its failure, and queues it again when it gave itself a new due point.
  void OnOneTimeJobElapsed(const std::shared_ptr<JobOneTimeModel>& entry);

  // Disposes every periodic job and asks the queue to clear at its next poll.
  void Dispose() override;

  std::size_t PeriodicCount() const;

 private:
  using Queue = HeapQueue<std::int64_t, JobOneTimeModel>;

  // Needs only the queue, so that a job still running when its manager goes has somewhere to return.
  static void Elapsed(const std::weak_ptr<Queue>& queue, const std::shared_ptr<JobOneTimeModel>& entry);
  static Task<> FinishAsync(std::weak_ptr<Queue> queue, std::shared_ptr<JobOneTimeModel> entry, Task<> running,
                            std::string suffix);
  static void RequeueIfDue(const std::weak_ptr<Queue>& queue, const std::shared_ptr<JobOneTimeModel>& entry);

  mutable std::mutex mutex;
  OrderedMap<std::string, std::shared_ptr<JobModel>> periodicalJobs;
  std::shared_ptr<Queue> oneTimeJobs;
};

}  // namespace Tavrin

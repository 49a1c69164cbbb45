// A worker runs one piece of recurring background work: it calls its handler again and again, a fixed interval from
// the start of one run to the start of the next, until it is stopped. Runs never overlap; a run that takes longer
// than the interval is followed at once by the next. No worker runs before the application has prepared.
//
// Workers are made through WorkerFactory, which keeps them by name, so that a name gives one worker, and disposes all
// of them when the application tears its registry down.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "base/async/task.h"
#include "base/date_time.h"
#include "kernel/async/task_awaiters.h"
#include "kernel/registry/instance_locator.h"

namespace Tavrin {

// How the loop is driven. Each worker has a thread of its own; a timer differs in that its first run comes one
// interval after the start, and that a tick before the application has prepared is skipped rather than waited for.
enum class WorkerModel : std::int32_t { Task = 0, Thread = 1, Timer = 2 };

struct WorkerOptions {
  TimeSpan Interval;
  // Kept for the callers that state it. The loop waits for the handler's task on its own thread, so the place of
  // the continuation makes no difference to it.
  ContinueOn ContinueOn = ContinueOn::Whatever;
};

using WorkerHandler = std::function<Task<>()>;
using WorkerErrorHandler = std::function<void(const std::exception_ptr& failure)>;

// What a worker runs.
class IWorkerImplementor {
 public:
  virtual ~IWorkerImplementor() = default;

  virtual WorkerOptions Options() const = 0;
  // False skips a run.
  virtual bool HasWork() const = 0;
  virtual WorkerHandler ProcessHandler() = 0;
  // Null lets the worker log a failed run.
  virtual WorkerErrorHandler ErrorHandler() = 0;
};

// Loose callables as an implementor.
class WorkerImplementor final : public IWorkerImplementor {
 public:
  WorkerImplementor(WorkerOptions options, WorkerHandler handler, WorkerErrorHandler errorHandler = {})
      : options(options), processHandler(std::move(handler)), errorHandler(std::move(errorHandler)) {}

  WorkerOptions Options() const override { return options; }
  bool HasWork() const override { return true; }
  WorkerHandler ProcessHandler() override { return processHandler; }
  WorkerErrorHandler ErrorHandler() override { return errorHandler; }

 private:
  WorkerOptions options;
  WorkerHandler processHandler;
  WorkerErrorHandler errorHandler;
};

class Worker final : public IDisposable, public std::enable_shared_from_this<Worker> {
 public:
  Worker(std::string name, std::shared_ptr<IWorkerImplementor> runtime, WorkerModel model);
  ~Worker() override;

  const std::string& Name() const { return name; }
  WorkerModel Model() const { return model; }
  TimeSpan Interval() const { return runtime->Options().Interval; }
  bool IsCancellationRequested() const;

  // Stops the loop for good; a run in progress finishes first. Any thread may call it, the worker's own included.
  void Stop();

  // Stop, then leave the factory's registry.
  void Dispose() override;

  // The wait before the next run, after a run that took `duration`.
  static TimeSpan ProcessStats(TimeSpan interval, TimeSpan duration);
  // Runs that overrun an interval at least this long leave a trace line.
  static TimeSpan MinIntervalForStats() { return TimeSpan::FromMilliseconds(100); }

  // Wakes the workers that wait for the application to prepare.
  static void NotifyApplicationStatus();

 private:
  friend class WorkerFactory;
  void Start();
  void Loop();
  void RunTimer();
  // Returns false when the worker was stopped meanwhile.
  bool WaitFor(TimeSpan delay);
  bool WaitUntilPrepared();
  // The duration of the run; a failure goes to the error handler or the log, and one of the error handler itself is
  // raised.
  TimeSpan RunOnce(std::string_view member);
  // The wait after a run, with the trace line of one that overran its interval.
  TimeSpan ProcessStats(TimeSpan duration) const;

  const std::string name;
  const std::shared_ptr<IWorkerImplementor> runtime;
  const WorkerModel model;
  mutable std::mutex mutex;
  std::condition_variable changed;
  bool cancelled = false;
  bool finished = false;
  std::thread thread;
};

class WorkerFactory {
 public:
  // The worker registered under `name`, unchanged, when there is one; else a new one, started. A name must be given,
  // the handler and options must be there and the interval must not be negative (argument errors).
  static std::shared_ptr<Worker> Create(const std::string& name, WorkerModel model,
                                        std::shared_ptr<IWorkerImplementor> runtime);
  static std::shared_ptr<Worker> Create(const std::string& name, WorkerHandler handler, WorkerOptions options,
                                        WorkerModel model, WorkerErrorHandler errorHandler = {});
  static std::shared_ptr<Worker> CreateTimer(const std::string& name, WorkerHandler handler, TimeSpan interval,
                                             WorkerErrorHandler errorHandler = {});
  static std::shared_ptr<Worker> CreateThread(const std::string& name, std::shared_ptr<IWorkerImplementor> runtime);

  // Whether an entry was removed.
  static bool Remove(const Worker& worker);

  // Disposes every registered worker and empties the registry.
  static void Destroy();

  static std::vector<std::shared_ptr<Worker>> Workers();
  static std::shared_ptr<Worker> Find(const std::string& name);
};

// The marker service that the application registers for those who wait on workers.
class IWaiter {
 public:
  virtual ~IWaiter() = default;
};

class Waiter final : public IWaiter {};

}  // namespace Tavrin

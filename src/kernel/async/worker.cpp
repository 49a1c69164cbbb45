/*
 * Runs each worker's handler on a thread of its own until the worker is stopped, and keeps the
 * workers in one process-wide table by name. WorkerFactory::Create checks its arguments, starts
 * the thread and stores the worker; the thread then goes through Loop or RunTimer, which wait,
 * call RunOnce and take the next wait from how long the run took. A worker's mutex guards its
 * cancelled and finished flags, and one condition variable carries the wake-ups for both and for
 * the application's status. The registry's separate lock is not held while workers are stopped or
 * notified.
 */
#include "kernel/async/worker.h"

#include <chrono>

#include "base/types/ordered_map.h"
#include "kernel/app/application_error.h"
#include "kernel/app/application_manager.h"
#include "kernel/log/log.h"

namespace Tavrin {
namespace {

// Holds strong references, so a worker lives until it is removed even when no caller keeps it.
// Mutex guards Workers.
struct Registry {
  std::mutex Mutex;
  OrderedMap<std::string, std::shared_ptr<Worker>> Workers;
};

Registry& TheRegistry() {
  // Never deleted, so worker threads still running during static destruction can reach it.
  static auto* registry = new Registry;
  return *registry;
}

// How often a waiting worker looks at the application's status, should a change not wake it.
constexpr auto StatusPoll = std::chrono::milliseconds(100);

std::chrono::nanoseconds ToDuration(TimeSpan span) {
  // A tick is 100 ns: 10,000 ticks become 1,000,000 ns, or 1 ms.
  return std::chrono::nanoseconds(span.Ticks() * 100);
}

TimeSpan Since(std::chrono::steady_clock::time_point start) {
  const auto elapsed = std::chrono::steady_clock::now() - start;
  return TimeSpan::FromTicks(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count() / 100);
}

bool IsPrepared() {
  return ApplicationManager::Status() >= ApplicationStatus::Prepared;
}

}  // namespace

Worker::Worker(std::string workerName, std::shared_ptr<IWorkerImplementor> implementor, WorkerModel workerModel)
    : name(std::move(workerName)), runtime(std::move(implementor)), model(workerModel) {}

Worker::~Worker() {
  if (thread.joinable()) {
    // The thread's own reference can be the last one, so this may run on that thread, which cannot
    // join itself; a std::thread destroyed while joinable would terminate the process.
    if (thread.get_id() == std::this_thread::get_id()) {
      thread.detach();
    } else {
      thread.join();
    }
  }
}

bool Worker::IsCancellationRequested() const {
  const std::scoped_lock lock(mutex);
  return cancelled;
}

void Worker::Start() {
  // The thread keeps the worker alive until its loop ends.
  thread = std::thread([self = shared_from_this()] {
    if (self->model == WorkerModel::Timer) {
      self->RunTimer();
    } else {
      self->Loop();
    }
    {
      // Set under the mutex so that Stop cannot miss it between testing the flag and going to
      // sleep.
      const std::scoped_lock lock(self->mutex);
      self->finished = true;
    }
    self->changed.notify_all();
  });
}

void Worker::Stop() {
  std::unique_lock lock(mutex);
  // Only the first call waits for the thread; later ones return at once.
  if (cancelled) {
    return;
  }
  cancelled = true;
  changed.notify_all();
  if (!thread.joinable()) {
    return;
  }
  // A handler stopping its own worker would wait in vain, since finished is set only after the
  // loop returns on this very thread.
  if (thread.get_id() == std::this_thread::get_id()) {
    thread.detach();
    return;
  }
  // A run in progress gets a moment to finish; one that will not is left to end on its own.
  if (changed.wait_for(lock, std::chrono::milliseconds(500), [&] { return finished; })) {
    lock.unlock();
    thread.join();
  } else {
    Log::Error("The worker's run did not end in time", {.HeaderSuffix = name});
    // The detached thread still owns a reference to the worker, so its members stay valid until
    // the loop sees cancelled and ends.
    thread.detach();
  }
}

void Worker::Dispose() {
  Stop();
  WorkerFactory::Remove(*this);
}

TimeSpan Worker::ProcessStats(TimeSpan interval, TimeSpan duration) {
  if (interval > TimeSpan::Zero()) {
    // With an interval of 10 s, a run of 3 s leaves 7 s to wait, and one of 12 s gives -2 s,
    // raised to zero.
    return std::clamp(interval - duration, TimeSpan::Zero(), interval);
  }
  return interval;
}

TimeSpan Worker::ProcessStats(TimeSpan duration) const {
  const auto interval = Interval();
  const auto wait = ProcessStats(interval, duration);
  if (interval >= MinIntervalForStats() && duration > interval) {
    Log::Trace("Critical duration '" + duration.ToString() + "' interval '" + wait.ToString() + "'!",
               {.HeaderSuffix = name});
  }
  return wait;
}

void Worker::NotifyApplicationStatus() {
  for (const auto& worker : WorkerFactory::Workers()) {
    // Sent without the worker's mutex, so a worker about to sleep can miss it; StatusPoll then
    // bounds the delay to about 100 ms.
    worker->changed.notify_all();
  }
}

bool Worker::WaitFor(TimeSpan delay) {
  std::unique_lock lock(mutex);
  if (delay > TimeSpan::Zero()) {
    // The predicate sends status wake-ups back to sleep, so only a stop cuts the delay short.
    changed.wait_for(lock, ToDuration(delay), [&] { return cancelled; });
  }
  return !cancelled;
}

bool Worker::WaitUntilPrepared() {
  while (!IsPrepared()) {
    std::unique_lock lock(mutex);
    if (cancelled) {
      return false;
    }
    changed.wait_for(lock, StatusPoll);
  }
  return !IsCancellationRequested();
}

TimeSpan Worker::RunOnce(std::string_view member) {
  const auto started = std::chrono::steady_clock::now();
  try {
    // Fetched anew for each run and held until Wait returns, so captures that the task uses stay
    // alive.
    const auto handler = runtime->ProcessHandler();
    handler().Wait();
  } catch (const TaskCancelled&) {
    // Passed up to end the loop: a handler that lets a cancellation escape stops its worker for
    // good.
    throw;
  } catch (...) {
    const auto failure = std::current_exception();
    if (const auto onError = runtime->ErrorHandler()) {
      onError(failure);
    } else {
      Log::Error(failure, {}, {.HeaderSuffix = name + "." + std::string(member)});
    }
  }
  return Since(started);
}

void Worker::Loop() {
  try {
    if (!WaitUntilPrepared()) {
      return;
    }
    auto delay = TimeSpan::Zero();
    while (!IsCancellationRequested()) {
      if (delay > TimeSpan::Zero() && !WaitFor(delay)) {
        return;
      }
      if (!runtime->HasWork()) {
        // Without work the full interval is waited, as there is no run time to deduct.
        delay = Interval();
        continue;
      }
      delay = ProcessStats(RunOnce("OnProcessAsync"));
    }
  } catch (const TaskCancelled&) {
    // A cancelled run ends the loop quietly, as stopping does.
  } catch (...) {
    Log::Error(std::current_exception(), "CRITICAL", {.HeaderSuffix = name});
  }
}

void Worker::RunTimer() {
  try {
    auto period = Interval();
    while (WaitFor(period)) {
      if (!IsPrepared()) {
        // A tick before the application has prepared does nothing; a short period must not turn that into a spin.
        std::unique_lock lock(mutex);
        // The wait below has no predicate, and a stop that came earlier has already sent its
        // wake-up.
        if (!cancelled) {
          changed.wait_for(lock, StatusPoll);
        }
        continue;
      }
      if (!runtime->HasWork()) {
        continue;
      }
      const auto elapsed = RunOnce("OnProcessTimerAsync");
      if (IsCancellationRequested()) {
        return;
      }
      // A run that took the whole interval is followed at once.
      period = ProcessStats(elapsed);
    }
  } catch (const TaskCancelled&) {
    // As for the loop.
  } catch (...) {
    Log::Error(std::current_exception(), "CRITICAL", {.HeaderSuffix = name});
  }
}

std::shared_ptr<Worker> WorkerFactory::Create(const std::string& name, WorkerModel model,
                                              std::shared_ptr<IWorkerImplementor> runtime) {
  if (name.empty()) {
    throw ArgumentNullError("name");
  }
  if (!runtime || !runtime->ProcessHandler()) {
    throw ArgumentNullError("ProcessHandler");
  }
  if (runtime->Options().Interval < TimeSpan::Zero()) {
    throw ArgumentOutOfRangeError("Interval");
  }
  auto& registry = TheRegistry();
  // Held from lookup to insertion, so two callers with one name cannot both start a worker.
  const std::scoped_lock lock(registry.Mutex);
  if (const auto found = registry.Workers.find(name); found != registry.Workers.end()) {
    return found->second;
  }
  auto worker = std::make_shared<Worker>(name, std::move(runtime), model);
  // Started before insertion: if the thread cannot be created, the exception leaves no entry
  // behind.
  worker->Start();
  registry.Workers.insert_or_assign(name, worker);
  return worker;
}

std::shared_ptr<Worker> WorkerFactory::Create(const std::string& name, WorkerHandler handler, WorkerOptions options,
                                              WorkerModel model, WorkerErrorHandler errorHandler) {
  return Create(name, model, std::make_shared<WorkerImplementor>(options, std::move(handler), std::move(errorHandler)));
}

std::shared_ptr<Worker> WorkerFactory::CreateTimer(const std::string& name, WorkerHandler handler, TimeSpan interval,
                                                   WorkerErrorHandler errorHandler) {
  return Create(name, std::move(handler), WorkerOptions{interval}, WorkerModel::Timer, std::move(errorHandler));
}

std::shared_ptr<Worker> WorkerFactory::CreateThread(const std::string& name,
                                                    std::shared_ptr<IWorkerImplementor> runtime) {
  return Create(name, WorkerModel::Thread, std::move(runtime));
}

bool WorkerFactory::Remove(const Worker& worker) {
  auto& registry = TheRegistry();
  const std::scoped_lock lock(registry.Mutex);
  const auto found = registry.Workers.find(worker.Name());
  // Only the worker itself: one disposed late must not take a newer worker of its name along.
  if (found == registry.Workers.end() || found->second.get() != &worker) {
    return false;
  }
  registry.Workers.erase(worker.Name());
  return true;
}

void WorkerFactory::Destroy() {
  // Walks a copy, because Dispose reaches Remove, which takes the registry's non-recursive mutex.
  for (const auto& worker : Workers()) {
    worker->Dispose();
  }
  auto& registry = TheRegistry();
  const std::scoped_lock lock(registry.Mutex);
  registry.Workers = {};
}

std::vector<std::shared_ptr<Worker>> WorkerFactory::Workers() {
  auto& registry = TheRegistry();
  const std::scoped_lock lock(registry.Mutex);
  std::vector<std::shared_ptr<Worker>> workers;
  for (const auto& [name, worker] : registry.Workers) {
    workers.push_back(worker);
  }
  return workers;
}

std::shared_ptr<Worker> WorkerFactory::Find(const std::string& name) {
  auto& registry = TheRegistry();
  const std::scoped_lock lock(registry.Mutex);
  const auto found = registry.Workers.find(name);
  return found == registry.Workers.end() ? nullptr : found->second;
}

}  // namespace Tavrin

#include "kernel/async/scheduler.h"

#include <any>

#include "kernel/app/application_error.h"
#include "kernel/async/weak_default.h"
#include "kernel/async/worker.h"
#include "kernel/log/log.h"
#include "kernel/registry/instance_provider.h"

namespace Tavrin {
namespace {

// The worker holds the scheduler weakly, so that the registry alone decides how long it lives.
class SchedulerRun final : public IWorkerImplementor {
 public:
  SchedulerRun(std::weak_ptr<Scheduler> polled, TimeSpan interval) : scheduler(std::move(polled)), period(interval) {}

  WorkerOptions Options() const override { return {period, ContinueOn::Whatever}; }
  bool HasWork() const override { return true; }
  WorkerErrorHandler ErrorHandler() override { return {}; }

  WorkerHandler ProcessHandler() override {
    return [scheduler = scheduler] {
      if (const auto alive = scheduler.lock()) {
        alive->Poll();
      }
      return CompletedTask();
    };
  }

 private:
  std::weak_ptr<Scheduler> scheduler;
  TimeSpan period;
};

WeakDefault<Scheduler>& Observed() {
  static auto* observed = new WeakDefault<Scheduler>;
  return *observed;
}

}  // namespace

Scheduler::Scheduler(std::string schedulerName, TimeSpan pollInterval)
    : name(std::move(schedulerName)), interval(pollInterval) {
  if (name.empty()) {
    throw ArgumentNullError("name");
  }
  if (interval < TimeSpan::Zero()) {
    throw ArgumentOutOfRangeError("interval");
  }
  queues.reserve(10);
}

Scheduler::~Scheduler() {
  Dispose();
}

std::shared_ptr<Scheduler> Scheduler::Create(std::string name, TimeSpan interval) {
  auto scheduler = std::make_shared<Scheduler>(std::move(name), interval);
  const auto existing = WorkerFactory::Find("Scheduler");
  const auto polling =
      WorkerFactory::Create("Scheduler", WorkerModel::Thread, std::make_shared<SchedulerRun>(scheduler, interval));
  // A scheduler that was handed another's worker leaves it to its owner.
  if (polling != existing) {
    scheduler->worker = polling;
  }
  return scheduler;
}

std::shared_ptr<Scheduler> Scheduler::Default() {
  if (auto alive = Observed().Get()) {
    return alive;
  }
  // Outside the lock: making the registry's scheduler may build queues that ask for it.
  auto registered = InstanceProvider::TryGet<Scheduler>();
  Observed().Set(registered);
  return registered;
}

void Scheduler::Register(std::shared_ptr<IHeapQueue> queue) {
  if (!queue) {
    return;
  }
  const std::scoped_lock lock(mutex);
  queues.push_back(std::move(queue));
}

void Scheduler::Poll() {
  std::vector<std::shared_ptr<IHeapQueue>> polled;
  {
    const std::scoped_lock lock(mutex);
    polled = queues;
  }
  std::vector<std::any> due;
  due.reserve(10);
  for (const auto& queue : polled) {
    try {
      queue->OnProcess(due);
    } catch (...) {
      Log::Error(std::current_exception(), {}, {.HeaderSuffix = "Scheduler"});
    }
    // Each entry has left its queue's heap already: one whose callback fails must not take the others with it.
    for (const auto& entry : due) {
      try {
        queue->Call(entry);
      } catch (...) {
        Log::Error(std::current_exception(), {}, {.HeaderSuffix = "Scheduler"});
      }
    }
    due.clear();
  }
}

void Scheduler::Dispose() {
  std::shared_ptr<Worker> stopped;
  {
    const std::scoped_lock lock(mutex);
    queues.clear();
    stopped = std::move(worker);
  }
  if (stopped) {
    stopped->Dispose();
  }
}

}  // namespace Tavrin

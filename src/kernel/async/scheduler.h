// The one clock-driven poller of the library. Every heap queue registers with the default scheduler, whose worker
// polls all of them at a fixed interval and hands each entry that has come due back to its queue. Cache expiry and
// one-time jobs run this way. Polls run one at a time on the worker's thread, so the callbacks of all queues are
// serialised with each other and with the queues' upkeep; a callback that blocks delays every timed callback.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "kernel/collections/heap_queue.h"
#include "kernel/registry/instance_locator.h"

namespace Tavrin {

class Worker;

class Scheduler final : public IHeapQueuePoller, public IDisposable, public std::enable_shared_from_this<Scheduler> {
 public:
  // Starts the worker "Scheduler", whatever the scheduler's own name; while that worker lives, a second scheduler
  // is given it and polls nothing of its own. A name must be given and the interval must not be negative.
  static std::shared_ptr<Scheduler> Create(std::string name, TimeSpan interval);

  Scheduler(std::string name, TimeSpan interval);
  Scheduler(const Scheduler&) = delete;
  Scheduler& operator=(const Scheduler&) = delete;
  ~Scheduler() override;

  // The registry's scheduler, made on first use; null when the registry has none.
  static std::shared_ptr<Scheduler> Default();

  const std::string& Name() const { return name; }
  TimeSpan Interval() const { return interval; }

  // Appends a queue to the poll list. One registered during a poll is polled from the next one on.
  void Register(std::shared_ptr<IHeapQueue> queue) override;

  // One poll: each queue in the order registered applies its requests and hands back its due entries. A queue or
  // callback that fails is logged, and the rest of the poll goes on.
  void Poll();

  // Empties the poll list and stops the worker.
  void Dispose() override;

 private:
  const std::string name;
  const TimeSpan interval;
  std::mutex mutex;
  std::vector<std::shared_ptr<IHeapQueue>> queues;
  std::shared_ptr<Worker> worker;
};

}  // namespace Tavrin

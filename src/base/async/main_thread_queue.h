// Work that any thread hands to one thread, which runs it when it asks, once a frame: the one queue behind every
// main-thread dispatcher of the program. Work either runs and is forgotten, or the thread that queued it waits for it
// and gets its failure. Which thread runs the queue, and what a failure logs, is for the dispatcher around it.
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace Tavrin {

class MainThreadQueue {
 public:
  using FailureHandler = std::function<void(const std::exception_ptr& failure)>;

  MainThreadQueue() = default;
  MainThreadQueue(const MainThreadQueue&) = delete;
  MainThreadQueue& operator=(const MainThreadQueue&) = delete;
  ~MainThreadQueue();

  // Queues the work for the next run. Once the queue is closed the work is dropped, and the answer is false.
  bool Post(std::function<void()> work);

  // Queues the work and blocks until a run has done it; its failure is thrown here, and once the queue is closed the
  // failure it was closed with. The thread that runs the queue must not call it: it would wait for itself.
  void PostAndWait(std::function<void()> work);

  // Runs the work queued before the call, each in the order queued; what it queues waits for the next run. The failure
  // of work that nobody waits for goes to the handler, and the rest still runs. Answers how much ran.
  std::size_t Run(const FailureHandler& failed = {});

  // Drops what is queued and refuses what comes after; each waiting thread is woken with the failure. Destroying the
  // queue closes it.
  void Close(std::exception_ptr failure);

  // How much waits for the next run.
  std::size_t Pending() const;

 private:
  struct Completion;

  struct Item {
    std::function<void()> Work;
    // Null for work that nobody waits for.
    std::shared_ptr<Completion> Done;
  };

  std::vector<Item> Take();

  mutable std::mutex mutex;
  std::vector<Item> items;
  std::atomic<std::size_t> count = 0;
  std::exception_ptr closed;
};

}  // namespace Tavrin

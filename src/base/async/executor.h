// Somewhere work can run, and the way a coroutine moves there: `co_await SwitchTo(executor)`.
#pragma once

#include <condition_variable>
#include <coroutine>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "base/async/main_thread_queue.h"

namespace Tavrin {

class IExecutor {
 public:
  virtual ~IExecutor() = default;

  // Any thread may post. Work runs in the order posted; an exception from it is reported.
  virtual void Post(std::function<void()> work) = 0;
};

// Runs work on the spot. It takes the place of a thread where a run must repeat exactly.
class InlineExecutor final : public IExecutor {
 public:
  void Post(std::function<void()> work) override;
};

// Keeps work until its owner, such as the frame loop, asks for it to run: the main-thread queue as an executor.
// Destroying it drops what was not run.
class QueueExecutor final : public IExecutor {
 public:
  void Post(std::function<void()> work) override;

  // Runs what was posted before this call, and returns how much that was.
  std::size_t RunPending();
  bool IsEmpty() const { return queue.Pending() == 0; }

 private:
  MainThreadQueue queue;
};

// One background thread. Destroying it first finishes all posted work.
class ThreadExecutor final : public IExecutor {
 public:
  ThreadExecutor();
  ~ThreadExecutor() override;

  void Post(std::function<void()> work) override;
  // Does the work already posted, then ends the thread; what is posted after that is dropped. The destructor stops
  // too, but an owner whose work reaches objects that die before the executor must stop it first.
  void Stop();

 private:
  void Run();

  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> pending;
  bool stopping = false;
  std::thread thread;
};

// Resumes the coroutine as work of the executor. If the executor drops that work, the coroutine is cancelled.
class [[nodiscard]] SwitchTo {
 public:
  explicit SwitchTo(IExecutor& target) : executor(&target) {}

  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<> coroutine);
  void await_resume() const;

 private:
  IExecutor* executor;
  bool arrived = false;
};

}  // namespace Tavrin

/*
 * Runs posted work on the spot, from a queue or on a background thread, and moves coroutines there
 * through SwitchTo. The copies of the posted function share one Resumer: running the work sets
 * arrived and resumes the coroutine, while dropping the last copy unrun resumes it with arrived
 * still false, so await_resume throws TaskCancelled.
 */
#include "base/async/executor.h"

#include <memory>
#include <utility>

#include "base/async/cancellation.h"
#include "base/report.h"

namespace Tavrin {
namespace {

void RunReported(std::function<void()> work) {
  try {
    work();
  } catch (...) {
    ReportException("Posted work failed");
  }
}

// Resumes a coroutine exactly once: when asked to, or else when it is dropped.
class Resumer {
 public:
  explicit Resumer(std::coroutine_handle<> suspended) : coroutine(suspended) {}
  Resumer(const Resumer&) = delete;
  Resumer& operator=(const Resumer&) = delete;
  ~Resumer() { Resume(); }

  void Resume() {
    if (coroutine) {
      // The handle is cleared first, so the destructor cannot resume the coroutine a second time.
      std::exchange(coroutine, nullptr).resume();
    }
  }

 private:
  std::coroutine_handle<> coroutine;
};

}  // namespace

void InlineExecutor::Post(std::function<void()> work) {
  RunReported(std::move(work));
}

void QueueExecutor::Post(std::function<void()> work) {
  queue.Post(std::move(work));
}

std::size_t QueueExecutor::RunPending() {
  return queue.Run([](const std::exception_ptr& failure) { ReportException("Posted work failed", failure); });
}

ThreadExecutor::ThreadExecutor() : thread([this] { Run(); }) {}

ThreadExecutor::~ThreadExecutor() {
  Stop();
}

void ThreadExecutor::Stop() {
  std::unique_lock lock(mutex);
  stopping = true;
  lock.unlock();

  changed.notify_one();
  // Work running on this thread may call Stop, and a thread cannot join itself.
  if (thread.joinable() && thread.get_id() != std::this_thread::get_id()) {
    thread.join();
  }
}

void ThreadExecutor::Post(std::function<void()> work) {
  const std::scoped_lock lock(mutex);
  pending.push_back(std::move(work));
  changed.notify_one();
}

void ThreadExecutor::Run() {
  while (true) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return stopping || !pending.empty(); });
    // The wait ends with an empty queue only when stopping, so work already posted is finished
    // first.
    if (pending.empty()) {
      return;
    }
    auto work = std::move(pending.front());
    pending.pop_front();
    // Unlocked before the work runs, so that the work itself can post without deadlocking.
    lock.unlock();

    RunReported(std::move(work));
  }
}

void SwitchTo::await_suspend(std::coroutine_handle<> coroutine) {
  executor->Post([this, resumer = std::make_shared<Resumer>(coroutine)] {
    // Set before resuming, because the coroutine reads it at once and may then destroy this
    // awaiter.
    arrived = true;
    resumer->Resume();
  });
}

void SwitchTo::await_resume() const {
  if (!arrived) {
    throw TaskCancelled();
  }
}

}  // namespace Tavrin

#include "base/async/task_state.h"

#include <utility>

#include "base/report.h"

namespace Tavrin::Detail {
namespace {

// Settles the race between the awaited task, the owner's cancellation and a suspension that is still being set up.
class Wakeup {
 public:
  explicit Wakeup(std::coroutine_handle<> waiting) : coroutine(waiting) {}

  void Fire() {
    if (stage.exchange(Stage::Fired) == Stage::Suspended) {
      coroutine.resume();
    }
  }

  // False when it has fired already, so that the coroutine goes on without suspending.
  bool TrySuspend() {
    Stage expected = Stage::Preparing;
    return stage.compare_exchange_strong(expected, Stage::Suspended);
  }

 private:
  enum class Stage { Preparing, Suspended, Fired };

  std::coroutine_handle<> coroutine;
  std::atomic<Stage> stage = Stage::Preparing;
};

}  // namespace

TaskState::~TaskState() {
  if (failure && !observed) {
    ReportException("A detached task failed", failure);
  }
}

void TaskState::Finish(std::exception_ptr exception) {
  std::unique_lock lock(mutex);
  failure = std::move(exception);
  done.store(true, std::memory_order_release);
  const auto waiting = std::exchange(continuations, {});
  lock.unlock();

  done.notify_all();
  for (const auto& continuation : waiting) {
    continuation();
  }
}

bool TaskState::TryContinueWith(std::function<void()> continuation) {
  const std::scoped_lock lock(mutex);
  if (IsDone()) {
    return false;
  }
  continuations.push_back(std::move(continuation));
  return true;
}

std::exception_ptr TaskState::Failure() const {
  observed = true;
  return failure;
}

bool TaskWait::Suspend(std::coroutine_handle<> coroutine) {
  const auto wakeup = std::make_shared<Wakeup>(coroutine);
  if (!state->TryContinueWith([wakeup] { wakeup->Fire(); })) {
    return false;
  }
  if (token.CanBeCancelled()) {
    registration = token.OnCancel([wakeup] { wakeup->Fire(); });
  }
  return wakeup->TrySuspend();
}

void FinalAwaiter::await_suspend(std::coroutine_handle<> coroutine) noexcept {
  // This awaiter lives in the frame that is about to go.
  const auto state = std::move(State);
  auto failure = std::move(Failure);
  coroutine.destroy();
  state->Finish(std::move(failure));
}

TaskProducer::~TaskProducer() {
  if (State->TryClaim()) {
    State->Finish(std::make_exception_ptr(TaskCancelled()));
  }
}

}  // namespace Tavrin::Detail

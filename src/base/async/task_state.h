// The machinery under task.h: a task's shared outcome, and the parts of its promise and awaiter that need no template.
#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <type_traits>
#include <vector>

#include "base/async/cancellation.h"
#include "base/async/lifetime.h"

namespace Tavrin::Detail {

class TaskState {
 public:
  // Reports a failure that nobody looked at.
  ~TaskState();

  bool IsDone() const { return done.load(std::memory_order_acquire); }
  void Wait() const { done.wait(false, std::memory_order_acquire); }

  // Only the first caller gets true, and with it the right to store a value and to call Finish.
  bool TryClaim() { return !claimed.exchange(true); }
  void Finish(std::exception_ptr exception);

  // Returns false, and drops the continuation, when the task is done already.
  bool TryContinueWith(std::function<void()> continuation);

  // For a task that is done. Asking counts as having seen the failure.
  std::exception_ptr Failure() const;

 private:
  std::mutex mutex;
  std::vector<std::function<void()>> continuations;
  std::exception_ptr failure;
  std::atomic<bool> claimed = false;
  std::atomic<bool> done = false;
  mutable std::atomic<bool> observed = false;
};

template <typename T>
struct TaskStateOf : TaskState {
  std::optional<T> Value;
};

template <>
struct TaskStateOf<void> : TaskState {};

// Suspends a coroutine until a task is done or the coroutine's owner cancels it, whichever comes first.
class TaskWait {
 public:
  TaskWait(TaskState* awaited, CancellationToken ownerToken) : state(awaited), token(std::move(ownerToken)) {}

  bool IsOver() const { return !state || state->IsDone() || token.IsCancelled(); }
  bool Suspend(std::coroutine_handle<> coroutine);
  void ThrowIfCancelled() const { token.ThrowIfCancelled(); }

 private:
  TaskState* state;
  CancellationToken token;
  CancellationRegistration registration;
};

// Wraps an awaiter that is no Task. It cannot be interrupted, so cancellation is noticed when it resumes.
template <typename Awaiter>
struct CheckedAwaiter {
  Awaiter Inner;
  CancellationToken Token;

  bool await_ready() { return Token.IsCancelled() || Inner.await_ready(); }
  auto await_suspend(std::coroutine_handle<> coroutine) { return Inner.await_suspend(coroutine); }

  decltype(auto) await_resume() {
    Token.ThrowIfCancelled();
    return Inner.await_resume();
  }
};

// Frees the coroutine before its waiters run, so that they find its parameters released.
struct FinalAwaiter {
  std::shared_ptr<TaskState> State;
  std::exception_ptr Failure;

  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<> coroutine) noexcept;
  void await_resume() const noexcept {}
};

template <typename T>
concept LifetimeOwner = requires { sizeof(T); } && std::is_base_of_v<Lifetime, T>;

class PromiseBase {
 public:
  std::suspend_never initial_suspend() const noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {std::move(state), std::move(failure)}; }
  void unhandled_exception() noexcept { failure = std::current_exception(); }

  template <typename Awaitable>
  auto await_transform(Awaitable&& awaitable) {
    if constexpr (requires { awaitable.AwaitUnless(token); }) {
      return awaitable.AwaitUnless(token);
    } else {
      return CheckedAwaiter<Awaitable>{std::forward<Awaitable>(awaitable), token};
    }
  }

 protected:
  std::shared_ptr<TaskState> state;
  CancellationToken token;

 private:
  std::exception_ptr failure;
};

template <typename T>
class PromiseOf : public PromiseBase {
 public:
  template <typename Value = T>
  void return_value(Value&& value) {
    static_cast<TaskStateOf<T>&>(*state).Value.emplace(std::forward<Value>(value));
  }
};

template <>
class PromiseOf<void> : public PromiseBase {
 public:
  void return_void() const {}
};

// Shared by the copies of a TaskSource. When the last one goes without an outcome, the task is cancelled.
class TaskProducer {
 public:
  explicit TaskProducer(std::shared_ptr<TaskState> produced) : State(std::move(produced)) {}
  TaskProducer(const TaskProducer&) = delete;
  TaskProducer& operator=(const TaskProducer&) = delete;
  ~TaskProducer();

  const std::shared_ptr<TaskState> State;
};

}  // namespace Tavrin::Detail

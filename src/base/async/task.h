// Work that may finish later. A coroutine that returns a Task starts at once and runs until it has to wait; whoever
// finishes the awaited work resumes it on the spot, on that thread. Coroutines take their parameters by value.
//
// A coroutine that is a member of a Lifetime class is cancelled when that object dies: it unwinds with TaskCancelled,
// and so does whoever awaits it.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/async/task_state.h"

namespace Tavrin {

// Copies share one outcome, and any number of coroutines may await it. A Task<> made by default is done.
template <typename T = void>
class [[nodiscard]] Task {
 public:
  class promise_type : public Detail::PromiseOf<T> {
   public:
    promise_type() = default;

    template <Detail::LifetimeOwner Owner, typename... Parameters>
    explicit promise_type(const Owner& owner, const Parameters&...) {
      this->token = static_cast<const Lifetime&>(owner).TaskToken();
    }

    Task get_return_object() {
      this->state = std::make_shared<Detail::TaskStateOf<T>>();
      return Task(this->state);
    }
  };

  Task() = default;
  explicit Task(std::shared_ptr<Detail::TaskState> shared) : state(std::move(shared)) {}

  // Any task can stand in for one whose value is of no interest.
  template <typename Other>
    requires(std::is_void_v<T> && !std::is_void_v<Other>)
  Task(const Task<Other>& other) : state(other.state) {}

  bool IsDone() const { return !state || state->IsDone(); }

  // What the task failed with; null while it runs or when it succeeded.
  std::exception_ptr Failure() const { return state && state->IsDone() ? state->Failure() : nullptr; }

  // The outcome of a task that is done: returns its value or throws its failure. A move-only value is handed out once.
  T Result() const {
    if (!IsDone() || (!state && !std::is_void_v<T>)) {
      throw std::logic_error("The task has no result yet");
    }
    if (const auto failure = Failure()) {
      std::rethrow_exception(failure);
    }
    if constexpr (std::is_copy_constructible_v<T>) {
      return *static_cast<Detail::TaskStateOf<T>&>(*state).Value;
    } else if constexpr (!std::is_void_v<T>) {
      return std::move(*static_cast<Detail::TaskStateOf<T>&>(*state).Value);
    }
  }

  // Blocks this thread until another has finished the task.
  T Wait() const {
    if (state) {
      state->Wait();
    }
    return Result();
  }

  // Runs the action once the task is done, however it ends; at once if it is done already. It must not throw.
  void WhenDone(const std::function<void()>& action) const {
    if (!state || !state->TryContinueWith(action)) {
      action();
    }
  }

  // Lets the work run on unwatched. A failure is reported.
  void Detach() { state.reset(); }

  // What `co_await` uses.
  auto AwaitUnless(CancellationToken token) const {
    struct Awaiter {
      Task Awaited;
      Detail::TaskWait Waiting;

      bool await_ready() const { return Waiting.IsOver(); }
      bool await_suspend(std::coroutine_handle<> coroutine) { return Waiting.Suspend(coroutine); }

      T await_resume() const {
        Waiting.ThrowIfCancelled();
        return Awaited.Result();
      }
    };
    return Awaiter{*this, Detail::TaskWait(state.get(), std::move(token))};
  }

 private:
  template <typename>
  friend class Task;

  std::shared_ptr<Detail::TaskState> state;
};

// Finishes a task by hand. The first outcome counts, and each setter tells whether it was the first. Copies share the
// task; when the last copy goes without an outcome the task is cancelled, so that nobody waits for ever.
template <typename T = void>
class TaskSource {
 public:
  Task<T> GetTask() const { return Task<T>(producer->State); }
  bool IsDone() const { return producer->State->IsDone(); }

  bool SetResult() const
    requires std::is_void_v<T>
  {
    return SetException(nullptr);
  }

  template <typename Value = T>
  bool SetResult(Value&& value) const {
    const auto state = producer->State;
    if (!state->TryClaim()) {
      return false;
    }
    static_cast<Detail::TaskStateOf<T>&>(*state).Value.emplace(std::forward<Value>(value));
    state->Finish(nullptr);
    return true;
  }

  bool SetException(std::exception_ptr exception) const {
    // A resumed waiter may destroy this source.
    const auto state = producer->State;
    if (!state->TryClaim()) {
      return false;
    }
    state->Finish(std::move(exception));
    return true;
  }

  bool Cancel() const { return SetException(std::make_exception_ptr(TaskCancelled())); }

 private:
  std::shared_ptr<Detail::TaskProducer> producer =
      std::make_shared<Detail::TaskProducer>(std::make_shared<Detail::TaskStateOf<T>>());
};

// Lets the work run on unwatched. A failure is reported.
template <typename T>
void Detach(Task<T> task) {
  task.Detach();
}

inline Task<> CompletedTask() {
  return {};
}

template <typename T>
Task<T> CompletedTask(T value) {
  co_return std::move(value);
}

// Waits for every task, also after one has failed, and then throws the first failure in list order.
Task<> WhenAll(std::vector<Task<>> tasks);

template <typename... Values>
Task<> WhenAll(Task<Values>... tasks) {
  return WhenAll(std::vector<Task<>>{std::move(tasks)...});
}

template <typename T>
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
  co_await WhenAll(std::vector<Task<>>(tasks.begin(), tasks.end()));

  std::vector<T> values;
  for (const auto& task : tasks) {
    values.push_back(task.Result());
  }
  co_return values;
}

// Gives the index of the first task to be done, however it ended. The others run on.
Task<std::size_t> WhenAny(std::vector<Task<>> tasks);

// Stops waiting for the task when the token is cancelled. The task itself runs on.
template <typename T>
Task<T> WithCancellation(Task<T> task, CancellationToken token) {
  co_return co_await task.AwaitUnless(std::move(token));
}

}  // namespace Tavrin

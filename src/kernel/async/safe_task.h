// Awaiting a task that failed raises its failure. A safe task never fails: it carries the first task's outcome, its
// value or its failure, and the awaiting code tests IsSuccessful instead of catching. The communication layer wraps
// its connect, send, receive and close steps this way.
#pragma once

#include <exception>
#include <type_traits>

#include "base/async/task.h"

namespace Tavrin {

template <typename T = void>
struct TaskResult {
  // The value type's default when the task failed.
  T Result{};
  std::exception_ptr Exception;

  bool IsSuccessful() const { return !Exception; }
};

template <>
struct TaskResult<void> {
  std::exception_ptr Exception;

  bool IsSuccessful() const { return !Exception; }
};

// A cancelled task gives a TaskCancelled failure. A task that is done already gives a done safe task.
template <typename T>
Task<TaskResult<T>> ToSafeTask(Task<T> task) {
  TaskResult<T> outcome;
  try {
    if constexpr (std::is_void_v<T>) {
      co_await task;
    } else {
      outcome.Result = co_await task;
    }
  } catch (...) {
    outcome.Exception = std::current_exception();
  }
  co_return outcome;
}

}  // namespace Tavrin

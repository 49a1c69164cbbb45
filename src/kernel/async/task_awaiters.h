// Where a coroutine goes on after waiting for a task: wherever the task finished, or on the main thread through the
// registered dispatcher.
#pragma once

#include <exception>
#include <memory>

#include "base/async/executor.h"
#include "base/async/task.h"
#include "kernel/async/dispatcher.h"

namespace Tavrin {

enum class ContinueOn : std::int32_t { Whatever = 0, Resume = 1, Main = 2 };

// Main becomes Whatever in a web build outside the editor, which has no other thread to come back from.
ContinueOn EffectiveContinueOn(ContinueOn on);

// The registered dispatcher, or null.
std::shared_ptr<IDispatcher> MainDispatcher();

// Waits for the task and goes on where `on` says: with Main on the main thread, at once when the task is done and
// this is the main thread, else in the next frame. The task's failure is raised as it is. Without a registered
// dispatcher it goes on where the task finished.
template <typename T>
Task<T> Continue(Task<T> task, ContinueOn on = ContinueOn::Whatever) {
  if (EffectiveContinueOn(on) == ContinueOn::Main) {
    try {
      co_await Task<>(task);
    } catch (...) {
      // Raised below, once on the main thread.
    }
    const auto dispatcher = MainDispatcher();
    if (dispatcher && !dispatcher->IsMainThread()) {
      co_await SwitchTo(*dispatcher);
    }
  }
  co_return co_await task;
}

}  // namespace Tavrin

// Moves work onto the main thread, where the engine, screens and game logic live. Any thread may queue an action, or
// run a function there and wait for its result; once a frame the main thread runs what was queued so far. As an
// executor it also lets a coroutine move to the main thread: `co_await SwitchTo(dispatcher)`.
#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <type_traits>

#include "base/async/executor.h"
#include "base/async/main_thread_queue.h"

namespace Tavrin {

class IDispatcher : public IExecutor {
 public:
  virtual bool IsMainThread() const = 0;

  // Queues the action for the next frame; it never runs at once, not even on the main thread.
  virtual void MainThreadEnqueue(std::function<void()> action) = 0;

  // On the main thread runs the function at once; on any other queues it and blocks until the main thread has run it.
  // Its failure reaches the caller, as the failure it grew out of when there is one.
  virtual void MainThreadExecute(const std::function<void()>& function) = 0;

  void Post(std::function<void()> work) override { MainThreadEnqueue(std::move(work)); }

  // MainThreadExecute for a function with a result.
  template <typename Function>
  auto Execute(Function function) -> std::invoke_result_t<Function&> {
    using Result = std::invoke_result_t<Function&>;
    if constexpr (std::is_void_v<Result>) {
      MainThreadExecute(function);
    } else {
      std::optional<Result> result;
      MainThreadExecute([&] { result.emplace(function()); });
      return std::move(*result);
    }
  }
};

class Dispatcher final : public IDispatcher {
 public:
  // The thread that makes the dispatcher is its main thread.
  Dispatcher();

  bool IsMainThread() const override { return std::this_thread::get_id() == mainThread; }
  void MainThreadEnqueue(std::function<void()> action) override;
  void MainThreadExecute(const std::function<void()>& function) override;

  // Runs one frame's share on the main thread: the actions queued so far, then the functions, each in the order
  // queued. What they queue waits for the next frame. A failure is logged, with the stack that queued the work, and
  // the rest still runs.
  void Dispatch();

  // Stops dispatching for good, at application quit: what is queued is dropped, and a caller waiting for a function
  // is woken with an InvalidOperationError.
  void Shutdown();

  // How many actions and functions wait for the next frame.
  std::size_t Pending() const;

 private:
  const std::thread::id mainThread;
  // Actions run before functions in a frame, so each has a queue of its own.
  MainThreadQueue actions;
  MainThreadQueue functions;
};

}  // namespace Tavrin

// Hands work to the main thread from any thread, without waiting or waiting for it, and runs it once a frame. The
// thread that makes the dispatcher is the main thread, and the frame loop calls MainThreadUpdate once a frame: answers
// that the server gives on its own thread reach their callers through it. `co_await EnterMainThread(dispatcher)` moves
// a coroutine there. With a wake, work posted from another thread asks for the queue to be run before the next frame
// too, so that an answer reaches its caller as soon as the main thread is free rather than a frame later.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "base/async/executor.h"
#include "base/async/main_thread_queue.h"
#include "framework/services/log_manager.h"

namespace Tavrin {

class DispatcherThreading final : public IExecutor {
 public:
  DispatcherThreading();

  bool IsMainThread() const { return std::this_thread::get_id() == mainThread; }

  // Queues the action for the next frame and returns at once. Its failure is logged, and the frame goes on.
  void Post(std::function<void()> action) override;
  // What asks the main thread, from any thread, to call MainThreadUpdate once it is free: once for the work queued
  // from other threads since the queue last ran. None leaves that work to the next frame.
  void SetWake(std::function<void()> wake);
  void MainThreadEnqueue(std::function<void()> action) { Post(std::move(action)); }

  // Runs the action on the main thread and returns when it has run: at once when called there, else after the next
  // frame has run it. Its failure is logged and thrown to the caller.
  void MainThreadExecute(const std::function<void()>& action);

  template <typename T>
  T MainThreadExecute(const std::function<T()>& function) {
    std::optional<T> value;
    MainThreadExecute([&] { value.emplace(function()); });
    return std::move(*value);
  }

  // Runs what was queued before this call, in order; what they queue waits for the next frame.
  void MainThreadUpdate();

 private:
  // Asks the wake, if there is one, for a run, unless one was asked since the queue last ran.
  void AskWake();

  std::thread::id mainThread;
  Logger logger = LogManager::GetLogger("DispatcherThreading");
  MainThreadQueue queue;
  // Guards the wake and whether it was asked since the queue last ran.
  std::mutex wakeMutex;
  std::function<void()> wake;
  bool wakeAsked = false;
};

// Resumes on the main thread: at once when already there.
class EnterMainThread {
 public:
  explicit EnterMainThread(DispatcherThreading& dispatcher) : dispatcher(dispatcher), inner(dispatcher) {}

  bool await_ready() const { return dispatcher.IsMainThread(); }
  void await_suspend(std::coroutine_handle<> coroutine) {
    suspended = true;
    inner.await_suspend(coroutine);
  }
  void await_resume() const {
    if (suspended) {
      inner.await_resume();
    }
  }

 private:
  DispatcherThreading& dispatcher;
  SwitchTo inner;
  bool suspended = false;
};

}  // namespace Tavrin

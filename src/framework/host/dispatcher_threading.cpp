#include "framework/host/dispatcher_threading.h"

#include <condition_variable>

namespace Tavrin {

DispatcherThreading::DispatcherThreading() : mainThread(std::this_thread::get_id()) {}

void DispatcherThreading::Post(std::function<void()> action) {
  const std::scoped_lock lock(mutex);
  queued.push_back(std::move(action));
  hasQueued = true;
  if (wake && !wakeAsked && !IsMainThread()) {
    wakeAsked = true;
    wake();
  }
}

void DispatcherThreading::SetWake(std::function<void()> wakeUp) {
  const std::scoped_lock lock(mutex);
  wake = std::move(wakeUp);
  wakeAsked = false;
}

void DispatcherThreading::MainThreadExecute(const std::function<void()>& action) {
  if (IsMainThread()) {
    try {
      action();
    } catch (...) {
      logger.Error("A main-thread action failed", std::current_exception());
      throw;
    }
    return;
  }
  std::mutex doneMutex;
  std::condition_variable doneChanged;
  bool done = false;
  std::exception_ptr failure;
  Post([&] {
    try {
      action();
    } catch (...) {
      failure = std::current_exception();
    }
    const std::scoped_lock lock(doneMutex);
    done = true;
    doneChanged.notify_all();
  });
  std::unique_lock lock(doneMutex);
  doneChanged.wait(lock, [&] { return done; });
  if (failure) {
    logger.Error("A main-thread action failed", failure);
    std::rethrow_exception(failure);
  }
}

void DispatcherThreading::MainThreadUpdate() {
  if (!hasQueued) {
    return;
  }
  std::deque<std::function<void()>> working;
  {
    const std::scoped_lock lock(mutex);
    working.swap(queued);
    hasQueued = false;
    wakeAsked = false;
  }
  for (auto& action : working) {
    try {
      action();
    } catch (...) {
      logger.Error("A queued main-thread action failed", std::current_exception());
    }
  }
}

}  // namespace Tavrin

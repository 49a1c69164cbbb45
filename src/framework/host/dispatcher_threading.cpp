#include "framework/host/dispatcher_threading.h"

namespace Tavrin {

DispatcherThreading::DispatcherThreading() : mainThread(std::this_thread::get_id()) {}

void DispatcherThreading::Post(std::function<void()> action) {
  queue.Post(std::move(action));
  if (!IsMainThread()) {
    AskWake();
  }
}

void DispatcherThreading::AskWake() {
  const std::scoped_lock lock(wakeMutex);
  if (wake && !wakeAsked) {
    wakeAsked = true;
    wake();
  }
}

void DispatcherThreading::SetWake(std::function<void()> wakeUp) {
  const std::scoped_lock lock(wakeMutex);
  wake = std::move(wakeUp);
  wakeAsked = false;
}

void DispatcherThreading::MainThreadExecute(const std::function<void()>& action) {
  try {
    if (IsMainThread()) {
      action();
    } else {
      // The wake only asks for a run later on, so it may be asked before the action is queued.
      AskWake();
      queue.PostAndWait(action);
    }
  } catch (...) {
    logger.Error("A main-thread action failed", std::current_exception());
    throw;
  }
}

void DispatcherThreading::MainThreadUpdate() {
  {
    // Work posted from now on asks for a run of its own, as this run may have taken the queue before it came.
    const std::scoped_lock lock(wakeMutex);
    wakeAsked = false;
  }
  queue.Run([this](const std::exception_ptr& failure) { logger.Error("A queued main-thread action failed", failure); });
}

}  // namespace Tavrin

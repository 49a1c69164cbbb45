#include "framework/host/dispatcher_threading.h"

namespace Tavrin {

DispatcherThreading::DispatcherThreading() : mainThread(std::this_thread::get_id()) {}

void DispatcherThreading::Post(std::function<void()> action) {
  queue.Post(std::move(action));
}

void DispatcherThreading::MainThreadExecute(const std::function<void()>& action) {
  try {
    if (IsMainThread()) {
      action();
    } else {
      queue.PostAndWait(action);
    }
  } catch (...) {
    logger.Error("A main-thread action failed", std::current_exception());
    throw;
  }
}

void DispatcherThreading::MainThreadUpdate() {
  queue.Run([this](const std::exception_ptr& failure) { logger.Error("A queued main-thread action failed", failure); });
}

}  // namespace Tavrin

// Which thread is the main one, and how work from other threads gets there: it waits in a queue that the frame host
// empties once a frame. Worker threads report how they ended to the library's log.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "base/async/task.h"

namespace Ombrel {

// Lets work that an owner queues for the main thread be dropped once the owner is gone. The owner keeps one as a
// member and wraps its callbacks; a wrapped callback runs only while that member lives. Both the test and the run
// happen on the main thread, where the owner also dies, so nothing can come between them.
class MainThreadGuard {
 public:
  std::function<void()> Wrap(std::function<void()> callback) const {
    return [alive = std::weak_ptr<void>(token), callback = std::move(callback)] {
      if (!alive.expired()) {
        callback();
      }
    };
  }

 private:
  std::shared_ptr<void> token = std::make_shared<char>(0);
};

// A started worker thread. Dropping it neither waits for the thread nor stops it.
struct ThreadHandle {
  std::thread::id Id;
  std::string Name;
};

class ThreadUtility {
 public:
  // The calling thread becomes the main thread. Called once at start, before the library runs.
  static void SetMainThreadId();
  static bool IsMainThread();

  // At once on the main thread; otherwise at the next pump.
  static void ExecuteOnMainThread(std::function<void()> callback);

  // Runs what was queued, in order. A failing callback is reported and the rest still run.
  static void InvokeAwaitingCallbacks();

  // Runs the work on a new thread of that name and logs its end; the callback then runs on that thread. The caller
  // goes on at once: the thread is neither joined nor tracked.
  static ThreadHandle RunMethodInThread(std::string name, std::function<void()> work, std::function<void()> callback);
  static ThreadHandle RunMethodInThreadAsync(std::string name, std::function<Tavrin::Task<>()> work,
                                             std::function<void()> callback);
};

}  // namespace Ombrel

// Which thread is the main one, and how work from other threads gets there: it waits in a queue that the frame host
// empties once a frame. Worker threads report how they ended to the library's log.
#pragma once

#include <functional>
#include <string>
#include <thread>

#include "base/async/task.h"

namespace Ombrel {

class ThreadUtility {
 public:
  // The calling thread becomes the main thread. Called once at start, before the library runs.
  static void SetMainThreadId();
  static bool IsMainThread();

  // At once on the main thread; otherwise at the next pump.
  static void ExecuteOnMainThread(std::function<void()> callback);

  // Runs what was queued, in order. A failing callback is reported and the rest still run.
  static void InvokeAwaitingCallbacks();

  // Runs the work on a new thread of that name and logs its end; the callback then runs on that thread.
  static std::jthread RunMethodInThread(std::string name, std::function<void()> work, std::function<void()> callback);
  static std::jthread RunMethodInThreadAsync(std::string name, std::function<Tavrin::Task<>()> work,
                                             std::function<void()> callback);
};

}  // namespace Ombrel

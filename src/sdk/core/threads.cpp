/*
 * Lets code on any thread hand callbacks to the main thread, and runs named work on threads of its
 * own. SetMainThreadId must run first, on the main thread, which then calls
 * InvokeAwaitingCallbacks regularly to empty the queue. Worker threads report their end through
 * the log and an optional callback.
 */
#include "sdk/core/threads.h"

#include <atomic>

#include <fmt/format.h>

#include "base/async/cancellation.h"
#include "base/async/main_thread_queue.h"
#include "base/report.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

// Until it is set it holds the id of no thread, which no running thread matches.
std::atomic<std::thread::id> mainThread;
std::atomic<bool> wasDispatched = false;

// Never destroyed: worker threads may still queue while the program ends.
Tavrin::MainThreadQueue& AwaitingCallbacks() {
  static auto* queue = new Tavrin::MainThreadQueue;
  return *queue;
}

}  // namespace

void ThreadUtility::SetMainThreadId() {
  mainThread = std::this_thread::get_id();
}

bool ThreadUtility::IsMainThread() {
  return std::this_thread::get_id() == mainThread.load();
}

// On the main thread the callback has finished when this returns, and its exceptions reach the
// caller. From other threads it is queued, and its exceptions are reported by the dispatcher.
void ThreadUtility::ExecuteOnMainThread(std::function<void()> callback) {
  if (!callback) {
    return;
  }
  if (IsMainThread()) {
    if (!wasDispatched) {
      Log::Warning(
          "The main thread dispatcher method was never called. Invoke ThreadUtility.InvokeAwaitingCallbacks each "
          "frame or install the frame host service.");
    }
    callback();
    return;
  }
  AwaitingCallbacks().Post(std::move(callback));
}

void ThreadUtility::InvokeAwaitingCallbacks() {
  // Set before the queue runs, so a callback that calls ExecuteOnMainThread in the first pass logs
  // no warning.
  wasDispatched = true;
  AwaitingCallbacks().Run([](const std::exception_ptr& failure) {
    Tavrin::ReportException("A callback queued for the main thread", failure);
  });
}

namespace {

// Runs the work, logs how it ended, then calls back, all on a new thread. Nothing escapes the thread.
ThreadHandle RunLogged(std::string name, bool hasWork, std::function<void()> work, std::function<void()> callback) {
  ThreadHandle handle{.Name = name};
  std::thread thread([name = std::move(name), hasWork, work = std::move(work), callback = std::move(callback)] {
    if (!hasWork) {
      Log::Error("Target method passed to the thread is null");
      return;
    }
    Log::InfoFormat("[Thread / {}] Started", name);
    std::string result = "Success";
    try {
      work();
    } catch (const Tavrin::TaskCancelled&) {
      result = "Async task cancelled.";
    } catch (const std::exception& error) {
      Log::ErrorFormat("Exception while executing thread:\n{}", error.what());
      result = "Unexpected error";
    }
    Log::InfoFormat("[Thread / {}] Result: {}", name, result);
    // Still on the worker thread, and after failed or cancelled work too.
    if (callback) {
      callback();
    }
  });
  // Must come before the detach, which resets the thread object's id.
  handle.Id = thread.get_id();
  // Nobody waits for it: its end is told through the log and the callback.
  thread.detach();
  return handle;
}

}  // namespace

ThreadHandle ThreadUtility::RunMethodInThread(std::string name, std::function<void()> work,
                                              std::function<void()> callback) {
  const bool hasWork = static_cast<bool>(work);
  return RunLogged(std::move(name), hasWork, std::move(work), std::move(callback));
}

ThreadHandle ThreadUtility::RunMethodInThreadAsync(std::string name, std::function<Tavrin::Task<>()> work,
                                                   std::function<void()> callback) {
  // Tested here because the lambda below is never empty, even around empty work.
  const bool hasWork = static_cast<bool>(work);
  return RunLogged(std::move(name), hasWork, [work = std::move(work)] { work().Wait(); }, std::move(callback));
}

}  // namespace Ombrel

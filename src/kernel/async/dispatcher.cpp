#include "kernel/async/dispatcher.h"

#include <condition_variable>

#include "kernel/app/application_error.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"

namespace Tavrin {

struct Completion {
  std::mutex Mutex;
  std::condition_variable Changed;
  bool Finished = false;
  std::exception_ptr Failure;

  void Finish(std::exception_ptr failure) {
    {
      const std::scoped_lock lock(Mutex);
      Finished = true;
      Failure = std::move(failure);
    }
    Changed.notify_all();
  }
};

Dispatcher::Dispatcher() : mainThread(std::this_thread::get_id()) {}

void Dispatcher::MainThreadEnqueue(std::function<void()> action) {
  if (!action) {
    Log::Error("Dispatcher.MainThreadEnqueue", {.HeaderSuffix = "MainThreadEnqueue with null action"});
    return;
  }
  QueuedAction queued{std::move(action), StackTrace::Capture(1)};
  const std::scoped_lock lock(mutex);
  if (!shutDown) {
    actions.push_back(std::move(queued));
  }
}

void Dispatcher::MainThreadExecute(const std::function<void()>& function) {
  if (IsMainThread()) {
    try {
      function();
    } catch (...) {
      Log::Error(std::current_exception());
      throw;
    }
    return;
  }

  auto done = std::make_shared<Completion>();
  {
    const std::scoped_lock lock(mutex);
    if (shutDown) {
      throw InvalidOperationError("The main thread no longer dispatches.");
    }
    functions.push_back({function, StackTrace::Capture(1), done});
  }
  std::exception_ptr failure;
  {
    std::unique_lock lock(done->Mutex);
    done->Changed.wait(lock, [&] { return done->Finished; });
    // Taken out, so that the failure ends on this thread, which alone goes on using it.
    failure = std::move(done->Failure);
  }
  if (failure) {
    const auto inner = InnerException(failure);
    std::rethrow_exception(inner ? inner : failure);
  }
}

void Dispatcher::Dispatch() {
  frameActions.clear();
  frameFunctions.clear();
  {
    const std::scoped_lock lock(mutex);
    std::move(actions.begin(), actions.end(), std::back_inserter(frameActions));
    actions.clear();
    std::move(functions.begin(), functions.end(), std::back_inserter(frameFunctions));
    functions.clear();
  }

  while (!frameActions.empty()) {
    auto action = std::move(frameActions.front());
    frameActions.pop_front();
    try {
      action.Handler();
    } catch (...) {
      Log::Error(std::current_exception());
      Log::Error(action.Stack.ToString());
    }
  }

  while (!frameFunctions.empty()) {
    auto function = std::move(frameFunctions.front());
    frameFunctions.pop_front();
    std::exception_ptr failure;
    try {
      function.Handler();
    } catch (...) {
      failure = std::current_exception();
      Log::Error(function.Stack.ToString());
    }
    function.Done->Finish(std::move(failure));
  }
}

std::size_t Dispatcher::Pending() const {
  const std::scoped_lock lock(mutex);
  return actions.size() + functions.size();
}

void Dispatcher::Shutdown() {
  // Dropped work may unwind coroutines that queue again, so it goes outside the lock.
  std::vector<QueuedAction> dropped;
  std::vector<QueuedFunction> waiting;
  {
    const std::scoped_lock lock(mutex);
    shutDown = true;
    dropped.swap(actions);
    waiting.swap(functions);
  }
  dropped.clear();
  for (const auto& function : waiting) {
    function.Done->Finish(std::make_exception_ptr(InvalidOperationError("The main thread no longer dispatches.")));
  }
}

}  // namespace Tavrin

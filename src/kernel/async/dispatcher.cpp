#include "kernel/async/dispatcher.h"

#include <source_location>
#include <string>

#include "kernel/app/application_error.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/log.h"
#include "kernel/log/stack_trace.h"

namespace Tavrin {
namespace {

// A failure of queued work comes to light as the frame runs it, so it is logged under the frame's header, with the
// stack that queued the work.
void LogQueuedFailure(const std::exception_ptr& failure, const StackTrace& stack) {
  static const std::string header = Log::GetHeader("Dispatch", std::source_location::current().file_name());
  if (failure) {
    Log::Write(LogMessageType::Error, nullptr, header, {}, {}, failure);
  }
  Log::Write(LogMessageType::Error, nullptr, header, stack.ToString());
}

}  // namespace

Dispatcher::Dispatcher() : mainThread(std::this_thread::get_id()) {}

void Dispatcher::MainThreadEnqueue(std::function<void()> action) {
  if (!action) {
    Log::Error("Dispatcher.MainThreadEnqueue", {.HeaderSuffix = "MainThreadEnqueue with null action"});
    return;
  }
  actions.Post([action = std::move(action), stack = StackTrace::Capture(1)] {
    try {
      action();
    } catch (...) {
      LogQueuedFailure(std::current_exception(), stack);
    }
  });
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
  try {
    functions.PostAndWait([&function, stack = StackTrace::Capture(1)] {
      try {
        function();
      } catch (...) {
        LogQueuedFailure(nullptr, stack);
        throw;
      }
    });
  } catch (...) {
    const auto failure = std::current_exception();
    const auto inner = InnerException(failure);
    std::rethrow_exception(inner ? inner : failure);
  }
}

void Dispatcher::Dispatch() {
  actions.Run();
  functions.Run();
}

std::size_t Dispatcher::Pending() const {
  return actions.Pending() + functions.Pending();
}

void Dispatcher::Shutdown() {
  const auto stopped = std::make_exception_ptr(InvalidOperationError("The main thread no longer dispatches."));
  actions.Close(stopped);
  functions.Close(stopped);
}

}  // namespace Tavrin

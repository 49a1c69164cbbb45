/*
 * Routes messages from two entrances into the log and on to the listeners. OnReport translates a
 * report's level and passes it to OnEngineLog, which decides whether a log record is written and
 * then calls the listeners.
 */
#include "kernel/log/engine_log_collector.h"

#include <cstdio>

#include "base/scope_guard.h"
#include "kernel/log/handler_list.h"
#include "kernel/log/log_console.h"

namespace Tavrin {
namespace {

// Never destroyed, because other statics may report while they are destroyed.
HandlerList<EngineLogCollector::Listener>& Listeners() {
  // Created on first use, so subscribing works even during static initialisation.
  static auto* listeners = new HandlerList<EngineLogCollector::Listener>;
  return *listeners;
}

}  // namespace

LogSubscription EngineLogCollector::Subscribe(Listener listener) {
  return Listeners().Add(std::move(listener), [](std::uint64_t id) { Listeners().Remove(id); });
}

void EngineLogCollector::OnEngineLog(std::string_view message, std::string_view trace, EngineLogType type) {
  if (message.starts_with(LogConsole::Marker) || message.starts_with(LogConsole::ColouredMarker())) {
    return;
  }
  // Stays empty for a plain message while the "engine" section is off; the listeners below are
  // still called.
  std::optional<LogMessageType> recorded;
  switch (type) {
    case EngineLogType::Error:
    case EngineLogType::Assert:
    case EngineLogType::Exception:
      // The record merges these three types, but listeners receive the original one and can still
      // tell an exception from an error.
      recorded = LogMessageType::Error;
      break;
    case EngineLogType::Warning:
      recorded = LogMessageType::Warning;
      break;
    default:
      if (Log::IsTraceEnabled("engine")) {
        recorded = LogMessageType::Trace;
      }
      break;
  }
  if (recorded) {
    Log::Write(*recorded, "[Engine]Log" + std::string(LogMessageTypeName(*recorded)), message, trace);
  }
  const auto listeners = Listeners().Current();
  for (const auto& listener : *listeners) {
    listener.Call(message, trace, type);
  }
}

void EngineLogCollector::OnReport(LogLevel level, std::string_view text) {
  thread_local bool reporting = false;
  // The flag is per thread: a handler that reports while handling a report would otherwise recurse
  // without end. Text diverted here does not reach the listeners either.
  if (reporting || !Log::HasHandlers()) {
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return;
  }
  const ScopedFlag inside(reporting);
  // Levels below Warning become Log, which is recorded as a trace at most.
  const auto type = level >= LogLevel::Error     ? EngineLogType::Error
                    : level == LogLevel::Warning ? EngineLogType::Warning
                                                 : EngineLogType::Log;
  OnEngineLog(text, {}, type);
}

}  // namespace Tavrin

// Joins the engine's messages to the library's log. What the engine and the base library report (base/report.h)
// becomes a log record once an application runs, plain messages only while the trace section "engine" is on; and
// every message, whatever became of it, goes to the listeners, such as the analytics service, which reports
// exceptions. A message that is one of the log's own lines, marked "[TV]", is passed over entirely.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/report.h"
#include "kernel/log/log.h"

namespace Tavrin {

enum class EngineLogType : std::int32_t { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

class EngineLogCollector {
 public:
  using Listener = std::function<void(std::string_view message, std::string_view trace, EngineLogType type)>;

  // Listeners run on the thread that wrote the message, in the order they were added, while the subscription is held.
  static LogSubscription Subscribe(Listener listener);

  static void OnEngineLog(std::string_view message, std::string_view trace, EngineLogType type);

  // The report sink of a running application. With nobody listening to the log, or when a log handler reports in
  // turn, the text goes to standard error rather than nowhere.
  static void OnReport(LogLevel level, std::string_view text);
};

}  // namespace Tavrin

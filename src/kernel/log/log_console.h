// Writes the library's log records as lines on standard error:
//   [TV][14:05:09.0042] Loader::Load: failed
// with the record's trace on the lines after. Errors and warnings are always written, the rest while debug output
// is on. The "[TV]" mark is what tells these lines apart when they come back through another log.
#pragma once

#include <atomic>
#include <string>
#include <string_view>

#include "kernel/log/log.h"

namespace Tavrin {

class LogConsole {
 public:
  static constexpr std::string_view Marker = "[TV]";

  // The marker in the rich-text colour tags for green.
  static std::string ColouredMarker();

  // The line of a record: its local time, its header on one line, its message and its trace.
  static std::string FormatMessage(const LogMessage& record);

  // Whether records other than errors and warnings are written; on at first.
  static void SetDebugEnabled(bool enabled);
  static bool DebugEnabled();

  // Whether the record is written at all.
  static bool Writes(LogMessageType type);

  // The handler for Log::Subscribe.
  static void Write(const LogMessage& record);
};

}  // namespace Tavrin

#include "kernel/log/log_console.h"

#include <cstdio>

#include <fmt/format.h>

#include "kernel/text/text_utilities.h"

namespace Tavrin {
namespace {

std::atomic<bool>& DebugSwitch() {
  static std::atomic<bool> enabled = true;
  return enabled;
}

}  // namespace

std::string LogConsole::ColouredMarker() {
  return Colour(Marker, "green");
}

std::string LogConsole::FormatMessage(const LogMessage& record) {
  std::string line(Marker);
  line += "[" + FormatLocalTimeOfDay(record.ClientTime) + "] ";
  // Braces are written single: nothing on the way reads the line as a pattern.
  for (const char character : record.Header.empty() ? std::string_view("' '") : std::string_view(record.Header)) {
    line += character == '\n' || character == '\r' ? ' ' : character;
  }
  line += ": ";
  line += record.Message.empty() ? std::string("' '") : record.Message;
  if (record.Trace && !record.Trace->empty()) {
    line += "\n" + *record.Trace;
  }
  return line;
}

void LogConsole::SetDebugEnabled(bool enabled) {
  DebugSwitch() = enabled;
}

bool LogConsole::DebugEnabled() {
  return DebugSwitch();
}

bool LogConsole::Writes(LogMessageType type) {
  return type == LogMessageType::Error || type == LogMessageType::Warning || DebugEnabled();
}

void LogConsole::Write(const LogMessage& record) {
  if (Writes(record.Type)) {
    const auto line = FormatMessage(record);
    std::fprintf(stderr, "%s\n", line.c_str());
  }
}

}  // namespace Tavrin

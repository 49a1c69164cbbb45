// The one way out of every logger of the program, and where errors go that nobody is there to catch: a detached task's,
// an event handler's, a frame's. The kernel's log takes the sink over at start-up; until then lines go to standard
// error. The loggers above keep their own names for levels where files and settings store them, and each says once
// which of these levels a name stands for.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Tavrin {

// The one scale of importance that every logger's levels map onto, least important first.
enum class LogLevel { Trace, Debug, Information, Warning, Error, Critical };

using ReportSink = std::function<void(LogLevel level, std::string_view text)>;

// Replaces the sink and returns the one before. An empty sink stands for standard error. Any thread may report.
ReportSink SetReportSink(ReportSink sink);

void Report(LogLevel level, std::string_view text);
void ReportInfo(std::string_view text);
void ReportWarning(std::string_view text);
void ReportError(std::string_view text);

// Reports "<context>: <message>" as an error. A cancellation is no error and is passed over.
void ReportException(std::string_view context, const std::exception_ptr& exception = std::current_exception());

std::string DescribeException(const std::exception_ptr& exception = std::current_exception());

}  // namespace Tavrin

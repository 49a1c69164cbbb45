// Where errors go that nobody is there to catch: a detached task's, an event handler's, a frame's. The kernel's log
// takes them over at start-up; until then they go to standard error.
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace Tavrin {

enum class ReportLevel { Info, Warning, Error };

using ReportSink = std::function<void(ReportLevel level, std::string_view text)>;

// Replaces the sink and returns the one before. An empty sink stands for standard error. Any thread may report.
ReportSink SetReportSink(ReportSink sink);

void ReportInfo(std::string_view text);
void ReportWarning(std::string_view text);
void ReportError(std::string_view text);

// Reports "<context>: <message>" as an error. A cancellation is no error and is passed over.
void ReportException(std::string_view context, const std::exception_ptr& exception = std::current_exception());

std::string DescribeException(const std::exception_ptr& exception = std::current_exception());

}  // namespace Tavrin

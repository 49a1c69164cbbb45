// The three texts that a log record makes of a failure and the failures it grew out of: a one-line header, the
// messages and the stack traces. Traces are kept short: the frames of the task, callback and dispatch machinery say
// nothing about where a fault lies, so they are dropped.
#pragma once

#include <exception>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "kernel/app/application_error.h"
#include "kernel/serial/raw_json.h"

namespace Tavrin {

// The place that raised the outermost failure and its kind, such as "Loader.Load [InvalidOperationError]"; "?.?"
// stands for a place that is not known. Null gives the empty text.
std::string ExceptionHeader(const std::exception_ptr& failure);

// One item a failure, the innermost numbered 1 when there are several. A message is followed by the failure's named
// values, one "name: value" line each. With `html` line breaks become "<br/>".
std::string ExceptionMessage(const std::exception_ptr& failure, bool html = false);

// The same for the kinds and stack traces of the chain. A named value "trace", or else "TRACE", stands in for a
// failure's own stack.
std::string ExceptionTrace(const std::exception_ptr& failure, bool html = false);

// The failure that this one grew out of, or null.
std::exception_ptr InnerException(const std::exception_ptr& failure);

// Drops every line that holds one of `skipFrames` and cuts each of `skipSections` out of the lines that stay. Each
// kept line ends in a line break. Without lists the defaults apply.
std::string FilterStackTrace(std::string_view trace, const std::vector<std::string>* skipFrames = nullptr,
                             const std::vector<std::string>* skipSections = nullptr);

// The calling code's stack, filtered; `skipFrames` leaves out as many frames above it as well.
std::string CurrentStackTrace(std::size_t skipFrames = 0);

// Keeps the stack of the code that calls this beside the failure's own, under "TRACE", so that a failure caught on
// one path and handed on along another shows both. Once is enough: a second call changes nothing.
ApplicationError& IncludeTrace(ApplicationError& failure);

// Adds the items whose name and value are both given to the failure's named values.
ApplicationError& Include(ApplicationError& failure, std::span<const Item> items);

}  // namespace Tavrin

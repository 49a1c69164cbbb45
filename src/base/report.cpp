/*
 * Sends every message through one process-wide sink, falling back to standard error while none is
 * set. The level-named helpers and ReportException all end in Report, which takes a copy of the
 * sink and calls it. Holder owns the only shared state, and its mutex covers reading and replacing
 * the sink but not running it.
 */
#include "base/report.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include <fmt/format.h>

#include "base/async/cancellation.h"

namespace Tavrin {
namespace {

struct SinkHolder {
  std::mutex Mutex;
  ReportSink Sink;
};

// Never destroyed, because destructors of other statics may still report.
SinkHolder& Holder() {
  static auto* holder = new SinkHolder;
  return *holder;
}

// The copy lets Report call the sink after the lock is released, so a sink may itself report or
// replace the sink without deadlocking on this non-recursive mutex. A thread may therefore still
// be running the old sink after SetReportSink has returned.
ReportSink CurrentSink() {
  const std::scoped_lock lock(Holder().Mutex);
  return Holder().Sink;
}

}  // namespace

void Report(LogLevel level, std::string_view text) {
  if (const ReportSink sink = CurrentSink()) {
    sink(level, text);
  } else {
    fmt::print(stderr, "{}\n", text);
  }
}

ReportSink SetReportSink(ReportSink sink) {
  const std::scoped_lock lock(Holder().Mutex);
  return std::exchange(Holder().Sink, std::move(sink));
}

void ReportInfo(std::string_view text) {
  Report(LogLevel::Information, text);
}

void ReportWarning(std::string_view text) {
  Report(LogLevel::Warning, text);
}

void ReportError(std::string_view text) {
  Report(LogLevel::Error, text);
}

void ReportException(std::string_view context, const std::exception_ptr& exception) {
  if (!IsCancellation(exception)) {
    ReportError(fmt::format("{}: {}", context, DescribeException(exception)));
  }
}

std::string DescribeException(const std::exception_ptr& exception) {
  if (!exception) {
    return "No exception";
  }
  try {
    std::rethrow_exception(exception);
  } catch (const std::exception& error) {
    return error.what();
  } catch (const TaskCancelled&) {
    return "The operation was cancelled";
  } catch (...) {
    return "Unknown exception";
  }
}

}  // namespace Tavrin

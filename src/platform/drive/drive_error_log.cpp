/*
 * Stands in for the report sink during its life, and gathers errors from reports and from Add
 * until Take empties the list.
 */
#include "platform/drive/drive_error_log.h"

#include <cstdio>
#include <utility>

#include <fmt/format.h>

namespace Tavrin {
namespace {

// The drive's lines say "info", "warning" or "error", whatever finer level a logger wrote at.
std::string_view NameOf(LogLevel level) {
  if (level >= LogLevel::Error) {
    return "error";
  }
  return level == LogLevel::Warning ? "warning" : "info";
}

}  // namespace

// The sink may be called as soon as it is set, so `previous` must stay declared after the mutex
// and the list it uses.
DriveErrorLog::DriveErrorLog()
    : previous(SetReportSink([this](LogLevel level, std::string_view text) {
        fmt::print(stderr, "{}: {}\n", NameOf(level), text);
        std::fflush(stderr);
        if (level >= LogLevel::Error) {
          const std::scoped_lock lock(mutex);
          errors.emplace_back(text);
        }
      })) {}

DriveErrorLog::~DriveErrorLog() {
  // The sink holds this object's address, so it must go first.
  SetReportSink(std::move(previous));
}

void DriveErrorLog::Add(std::string error) {
  const std::scoped_lock lock(mutex);
  errors.push_back(std::move(error));
}

std::vector<std::string> DriveErrorLog::Take() {
  const std::scoped_lock lock(mutex);
  return std::exchange(errors, {});
}

}  // namespace Tavrin

#include "platform/drive/drive_error_log.h"

#include <cstdio>
#include <utility>

#include <fmt/format.h>

namespace Tavrin {
namespace {

std::string_view NameOf(ReportLevel level) {
  switch (level) {
    case ReportLevel::Info:
      return "info";
    case ReportLevel::Warning:
      return "warning";
    case ReportLevel::Error:
      return "error";
  }
  return "report";
}

}  // namespace

DriveErrorLog::DriveErrorLog()
    : previous(SetReportSink([this](ReportLevel level, std::string_view text) {
        fmt::print(stderr, "{}: {}\n", NameOf(level), text);
        std::fflush(stderr);
        if (level == ReportLevel::Error) {
          const std::scoped_lock lock(mutex);
          errors.emplace_back(text);
        }
      })) {}

DriveErrorLog::~DriveErrorLog() {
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

// Collects what is reported as an error (base/report.h), or from a lower level on, while it lives.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/report.h"

namespace Tavrin::Testing {

class ReportedErrors {
 public:
  explicit ReportedErrors(LogLevel lowest = LogLevel::Error)
      : lowest(lowest), previous(SetReportSink([this](LogLevel level, std::string_view text) { Add(level, text); })) {}
  ReportedErrors(const ReportedErrors&) = delete;
  ReportedErrors& operator=(const ReportedErrors&) = delete;
  ~ReportedErrors() { SetReportSink(std::move(previous)); }

  // What was reported since the last call.
  std::vector<std::string> Take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(errors, {});
  }

 private:
  void Add(LogLevel level, std::string_view text) {
    const std::scoped_lock lock(mutex);
    if (level >= lowest) {
      errors.emplace_back(text);
    }
  }

  LogLevel lowest;
  std::mutex mutex;
  std::vector<std::string> errors;
  ReportSink previous;
};

}  // namespace Tavrin::Testing

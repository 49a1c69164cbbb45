// Collects what is reported as an error (base/report.h) while it lives.
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "base/report.h"

namespace Tavrin::Testing {

class ReportedErrors {
 public:
  ReportedErrors() : previous(SetReportSink([this](LogLevel level, std::string_view text) { Add(level, text); })) {}
  ~ReportedErrors() { SetReportSink(std::move(previous)); }

  // The errors since the last call.
  std::vector<std::string> Take() {
    const std::scoped_lock lock(mutex);
    return std::exchange(errors, {});
  }

 private:
  void Add(LogLevel level, std::string_view text) {
    const std::scoped_lock lock(mutex);
    if (level >= LogLevel::Error) {
      errors.emplace_back(text);
    }
  }

  std::mutex mutex;
  std::vector<std::string> errors;
  ReportSink previous;
};

}  // namespace Tavrin::Testing

// Keeps what is reported as an error for lumex-drive's "errors" command, and writes every report to standard error,
// which is where the tool's logs go.
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/report.h"

namespace Tavrin {

class DriveErrorLog {
 public:
  DriveErrorLog();
  DriveErrorLog(const DriveErrorLog&) = delete;
  DriveErrorLog& operator=(const DriveErrorLog&) = delete;
  ~DriveErrorLog();

  // Keeps an error that reached the tool some other way than as a report, such as through the game's log.
  void Add(std::string error);

  // The errors since the last call.
  std::vector<std::string> Take();

 private:
  std::mutex mutex;
  std::vector<std::string> errors;
  ReportSink previous;
};

}  // namespace Tavrin

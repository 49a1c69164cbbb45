/*
 * Answers a request to crash with a warning, and then simply returns.
 */
#include "platform/crash_reports.h"

#include "base/report.h"

namespace Tavrin {

void DesktopCrashReportPlatform::uncaughtException(const std::string& message) {
  ReportWarning("No crash reporter on this platform; not crashing for: " + message);
}

}  // namespace Tavrin

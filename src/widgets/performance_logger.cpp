/*
 * Records when named steps start and end, and turns the pairs into single durations, a text in two
 * bands and a report appended to a file. Marks are written through Add alone; the text and the
 * report take each step's length from Duration, which throws for an open step. Both walk all the
 * marks, so a single open step makes either fail until it is closed.
 */
#include "widgets/performance_logger.h"

#include <fstream>
#include <stdexcept>

#include <fmt/format.h>

namespace Tavrin::Lumex {

namespace {

// The lower bound of the listed steps is the single-precision 0.1, a hair above a tenth, finer than a tick.
constexpr double ShortestListedSeconds = static_cast<double>(0.1F);
constexpr double LongStepSeconds = 1;

constexpr std::string_view ShortHeading = "Bigger than 0.1s and Less than 1s";
constexpr std::string_view LongHeading = "Bigger than 1s";

std::string StepLine(TimeSpan duration, std::string_view step) {
  return fmt::format("Duration: {}: {}", FormatStepDuration(duration), step);
}

}  // namespace

std::string FormatStepDuration(TimeSpan duration) {
  // Counts ten-thousandths of a second and drops the whole seconds: 12,345,678 ticks, or 1.2345678
  // s, give 12345 and then 2345, shown as "00:01:2345".
  const std::int64_t tenThousandths = duration.Ticks() / 1000 % 10'000;
  return fmt::format("{:02}:{:02}:{:04}", duration.Minutes(), duration.Seconds(), tenThousandths);
}

// Calls for one name at 1 s, 3 s and 9 s leave a step of 2 s, as the third finds both marks set.
void PerformanceLogger::Add(std::string_view step) {
  const std::string name(step);
  Marks* marks = performanceLogs.Find(name);
  if (!marks) {
    performanceLogs.try_emplace(name, Marks{.Start = clock.UtcNow(), .End = std::nullopt});
  } else if (!marks->End) {
    marks->End = clock.UtcNow();
  }
}

void PerformanceLogger::AddFunction(const std::function<void()>& action, std::string_view step) {
  Add(step);
  action();
  Add(step);
}

TimeSpan PerformanceLogger::Duration(const Marks& marks) const {
  if (!marks.End) {
    throw std::out_of_range("The step has no end");
  }
  return *marks.End - marks.Start;
}

bool PerformanceLogger::IsMeasured(std::string_view step) const {
  const Marks* marks = performanceLogs.Find(std::string(step));
  return marks != nullptr && marks->End.has_value();
}

double PerformanceLogger::GetTimeInMilliseconds(std::string_view step) const {
  const Marks* marks = performanceLogs.Find(std::string(step));
  if (!marks) {
    return 0;
  }
  // Checked ahead of Duration so that the error can name the step.
  if (!marks->End) {
    throw std::out_of_range(fmt::format("The step {} has no end", step));
  }
  return Duration(*marks).TotalMilliseconds();
}

std::int64_t PerformanceLogger::GetMillisecondsFromStart() const {
  return (clock.UtcNow() - AppStartTime()).Ticks() / TimeSpan::TicksPerMillisecond;
}

std::string PerformanceLogger::BandLines(bool longOnes) const {
  std::string lines;
  for (const auto& [step, marks] : performanceLogs) {
    const TimeSpan duration = Duration(marks);
    const double seconds = duration.TotalSeconds();
    // The bands meet at 1 s without overlap: 0.999 s is short, exactly 1 s is long. A step of
    // exactly 0.1 s lies just under the lower bound and is in neither, so only the full list in
    // the saved report shows it.
    const bool inBand =
        longOnes ? seconds >= LongStepSeconds : seconds >= ShortestListedSeconds && seconds < LongStepSeconds;
    if (inBand) {
      // The line break leads each line, so an empty band adds nothing after its heading.
      lines += "\n" + StepLine(duration, step);
    }
  }
  return lines;
}

std::string PerformanceLogger::GetLogText() const {
  return std::string(ShortHeading) + BandLines(false) + "\n" + std::string(LongHeading) + BandLines(true);
}

std::filesystem::path PerformanceLogger::GetLogFilePath(const std::filesystem::path& dataFolder) {
  return dataFolder / "performance_log.txt";
}

bool PerformanceLogger::SaveLogsToFile(const std::filesystem::path& dataFolder, std::string_view version,
                                       std::string_view buildNumber) {
  std::string report = fmt::format("\n{}, {} {}\n", clock.UtcNow().ToString(), version, buildNumber);
  for (const auto& [step, marks] : performanceLogs) {
    report += StepLine(Duration(marks), step) + "\n";
  }
  report +=
      "\n" + std::string(ShortHeading) + BandLines(false) + "\n\n" + std::string(LongHeading) + BandLines(true) + "\n";
  // Opened only once the report is complete, so an open step throws before the file is touched.
  std::ofstream file(GetLogFilePath(dataFolder), std::ios::app | std::ios::binary);
  file << report;
  // Buffered text may fail only when it is written out, so the flush has to precede the test,
  // which also catches a file that did not open.
  file.flush();
  if (!file) {
    return false;
  }
  saved = true;
  return true;
}

}  // namespace Tavrin::Lumex

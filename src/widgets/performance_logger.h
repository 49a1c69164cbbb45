// How long the named steps of the start-up take. The root, the loading screens and the map environment mark each
// step's start and end; the start-up reports the times to analytics and the debug screen shows the log as text.
// Only the first start and the first end of a name count, so a step run again after a reload is not measured twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/async/task.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/types/ordered_map.h"

namespace Tavrin::Lumex {

class PerformanceLogger {
 public:
  // The step that runs from the start of the root to the map's first idle frame.
  static constexpr std::string_view LoadingTime = "LoadingTime";

  // The clock must outlive the log.
  explicit PerformanceLogger(const IClock& clock) : clock(clock) {}

  void StartCold() { appStartTime = clock.UtcNow(); }
  // The loading screen was entered again in the same run.
  void StartSoft() { appSoftStartTime = clock.UtcNow(); }
  DateTime AppStartTime() const { return appSoftStartTime.value_or(appStartTime); }

  void Start() { Add(LoadingTime); }
  void End() { Add(LoadingTime); }

  // The first call opens the step, the second closes it, later ones change nothing.
  void Add(std::string_view step);

  // When the action throws, the step stays open and the error goes on to the caller.
  void AddFunction(const std::function<void()>& action, std::string_view step);

  template <typename T>
  Task<T> AddFunction(Task<T> running, std::string step) {
    Add(step);
    if constexpr (std::is_void_v<T>) {
      co_await std::move(running);
      Add(step);
    } else {
      T result = co_await std::move(running);
      Add(step);
      co_return result;
    }
  }

  // Whether the step was opened and closed again.
  bool IsMeasured(std::string_view step) const;
  // End minus start; 0 for a step never marked. Throws std::out_of_range for a step that is open.
  double GetTimeInMilliseconds(std::string_view step) const;
  // Whole milliseconds since the soft start when there was one, else since the cold start.
  std::int64_t GetMillisecondsFromStart() const;

  // The steps of 0.1 s up to 1 s, then those of 1 s or more. Throws std::out_of_range while a step is open.
  std::string GetLogText() const;

  static std::filesystem::path GetLogFilePath(const std::filesystem::path& dataFolder);
  // Appends the full report, headed by the time, version and build, to the log file. False when it cannot be written.
  bool SaveLogsToFile(const std::filesystem::path& dataFolder, std::string_view version, std::string_view buildNumber);
  bool Saved() const { return saved; }

 private:
  struct Marks {
    DateTime Start;
    std::optional<DateTime> End;
  };

  TimeSpan Duration(const Marks& marks) const;
  std::string BandLines(bool longOnes) const;

  const IClock& clock;
  DateTime appStartTime;
  std::optional<DateTime> appSoftStartTime;
  OrderedMap<std::string, Marks> performanceLogs;
  bool saved = false;
};

// "mm:ss:ffff": minutes and seconds of two digits and ten-thousandths of a second of four.
std::string FormatStepDuration(TimeSpan duration);

}  // namespace Tavrin::Lumex

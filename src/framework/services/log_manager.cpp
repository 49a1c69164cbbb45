#include "framework/services/log_manager.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <mutex>

namespace Tavrin {
namespace {

std::atomic<LogLevel> minimumLevel = LogLevel::Trace;

struct OutputHolder {
  std::mutex Mutex;
  LogOutput Output;
};

// Never destroyed, because destructors of other statics may still log.
OutputHolder& Holder() {
  static auto* holder = new OutputHolder;
  return *holder;
}

std::string LocalTimeText() {
  const auto now = std::chrono::system_clock::now();
  const auto seconds = std::chrono::system_clock::to_time_t(now);
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  std::tm local{};
  localtime_r(&seconds, &local);
  return fmt::format("{:02}:{:02}:{:02}.{:03}", local.tm_hour, local.tm_min, local.tm_sec, milliseconds);
}

}  // namespace

std::string_view ToShortName(LogLevel level) {
  switch (level) {
    case LogLevel::Trace:
      return "[TRC]";
    case LogLevel::Debug:
      return "[DBG]";
    case LogLevel::Information:
      return "[INF]";
    case LogLevel::Warning:
      return "[WRN]";
    case LogLevel::Error:
      return "[ERR]";
    case LogLevel::Critical:
      return "[CRT]";
  }
  return "[UNK]";
}

std::string FillLogTemplate(std::string_view message, const std::vector<std::string>& arguments) {
  std::string text;
  text.reserve(message.size());
  std::size_t next = 0;
  for (std::size_t at = 0; at < message.size(); ++at) {
    const char letter = message[at];
    const bool doubled = at + 1 < message.size() && message[at + 1] == letter;
    if ((letter == '{' || letter == '}') && doubled) {
      text += letter;
      ++at;
      continue;
    }
    const auto close = letter == '{' ? message.find('}', at) : std::string_view::npos;
    if (close == std::string_view::npos || next >= arguments.size()) {
      text += letter;
      continue;
    }
    text += arguments[next++];
    at = close;
  }
  return text;
}

void Logger::Error(std::string_view message, const std::exception_ptr& failure) const {
  Write(LogLevel::Error, "{Message}\n{Failure}", message, failure);
}

void Logger::Warning(std::string_view message, const std::exception_ptr& failure) const {
  Write(LogLevel::Warning, "{Message}\n{Failure}", message, failure);
}

std::string Logger::DescribeFailure(const std::exception_ptr& failure) {
  return DescribeException(failure);
}

bool Logger::IsWritten(LogLevel level) {
  return level >= minimumLevel.load(std::memory_order_relaxed);
}

void Logger::Emit(LogLevel level, std::string message) const {
  const auto line = fmt::format("{}[{}] {}\n{}", ToShortName(level), LocalTimeText(), category, message);
  LogOutput output;
  {
    const std::scoped_lock lock(Holder().Mutex);
    output = Holder().Output;
  }
  if (output) {
    output(level, category, line);
  } else {
    Report(level, line);
  }
}

const Logger& LogManager::Global() {
  static const auto* global = new Logger("Global");
  return *global;
}

void LogManager::SetMinimumLevel(LogLevel level) {
  minimumLevel = level;
}

LogOutput LogManager::SetOutput(LogOutput output) {
  const std::scoped_lock lock(Holder().Mutex);
  return std::exchange(Holder().Output, std::move(output));
}

}  // namespace Tavrin

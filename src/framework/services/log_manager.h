// The framework's loggers: one per category, six levels, and message templates whose named holes ("{Count}") take the
// arguments in order. Each line starts "[WRN][14:03:12.457] MineServiceFacade" and the message follows on the next.
//
//   const auto logger = LogManager::GetLogger("MineServiceFacade");
//   logger.Warning("Retrying failed/cancelled message request {RetryAttempts}", remaining);
#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/report.h"

namespace Tavrin {

// "[TRC]" and so on.
std::string_view ToShortName(LogLevel level);

// Fills each named hole of the template with the next argument; a hole without an argument stays as written, and
// doubled braces stand for one.
std::string FillLogTemplate(std::string_view message, const std::vector<std::string>& arguments);
void FillLogTemplate(fmt::memory_buffer& text, std::string_view message, fmt::format_args arguments);

// Where the lines go: by default to the program's report sink (base/report.h), at their own level.
using LogOutput = std::function<void(LogLevel level, std::string_view category, std::string_view line)>;

class Logger {
 public:
  explicit Logger(std::string category) : category(std::move(category)) {}

  const std::string& Category() const { return category; }

  // Whether a line of that level would be written: a caller whose arguments cost something to make asks first.
  static bool Writes(LogLevel level) { return IsWritten(level); }

  template <typename... Arguments>
  void Write(LogLevel level, std::string_view message, const Arguments&... arguments) const {
    if (IsWritten(level)) {
      // The line is made in one buffer on the stack; only a failure's description is text of its own.
      Emit(level, message, fmt::make_format_args(LogValue(arguments)...));
    }
  }

  template <typename... Arguments>
  void Trace(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Trace, message, arguments...);
  }
  template <typename... Arguments>
  void Debug(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Debug, message, arguments...);
  }
  template <typename... Arguments>
  void Information(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Information, message, arguments...);
  }
  template <typename... Arguments>
  void Warning(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Warning, message, arguments...);
  }
  template <typename... Arguments>
  void Error(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Error, message, arguments...);
  }
  template <typename... Arguments>
  void Critical(std::string_view message, const Arguments&... arguments) const {
    Write(LogLevel::Critical, message, arguments...);
  }

  // The message, then the failure's description on a line of its own.
  void Error(std::string_view message, const std::exception_ptr& failure) const;
  void Warning(std::string_view message, const std::exception_ptr& failure) const;

 private:
  // What fills a hole: the value itself, but a failure's description and a small number where a byte is.
  template <typename Value>
  static decltype(auto) LogValue(const Value& value) {
    if constexpr (std::is_same_v<Value, std::exception_ptr>) {
      return DescribeFailure(value);
    } else if constexpr (std::is_same_v<Value, unsigned char> || std::is_same_v<Value, signed char>) {
      return static_cast<int>(value);
    } else {
      return (value);
    }
  }

  static std::string DescribeFailure(const std::exception_ptr& failure);
  static bool IsWritten(LogLevel level);
  void Emit(LogLevel level, std::string_view message, fmt::format_args arguments) const;

  std::string category;
};

class LogManager {
 public:
  static Logger GetLogger(std::string category) { return Logger(std::move(category)); }

  // The category "Global", for code without one of its own.
  static const Logger& Global();

  // Every level is written unless a program asks for less, as a benchmark does.
  static void SetMinimumLevel(LogLevel level);

  // Replaces the output and returns the one before; an empty output restores the default.
  static LogOutput SetOutput(LogOutput output);
};

}  // namespace Tavrin

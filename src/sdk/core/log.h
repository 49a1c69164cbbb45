// The publisher library's logger. A message has a severity, a priority and the category of the code that logs it
// (its qualified function name, such as "Ombrel.ConfigTools.LoadConfig", and every dotted prefix of that). Each output
// has its own filter of severities and of categories with their minimum priorities. A message is formatted only for an
// output that takes it.
//
// The outputs come from loaders: the built-in one, which writes to the program's report sink, and the configurator,
// which reads its filter from the library's configuration and follows patches of it. The logger is made at its first
// use; loading the configuration logs too, so until it is made those lines go straight to the report sink.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include <boost/describe.hpp>
#include <fmt/format.h>

#include "base/async/event.h"
#include "base/report.h"

namespace Ombrel {

enum class Severity : std::int32_t { None = 0, Info = 1, Warning = 2, Error = 4, All = 7 };
BOOST_DESCRIBE_ENUM(Severity, None, Info, Warning, Error, All)

inline constexpr std::int32_t EverySeverity = 0x7FFFFFFF;

// The program's level for a severity a message is written at; none for None and All, which only filter.
constexpr std::optional<Tavrin::LogLevel> LevelOf(Severity severity) {
  switch (severity) {
    case Severity::Info:
      return Tavrin::LogLevel::Information;
    case Severity::Warning:
      return Tavrin::LogLevel::Warning;
    case Severity::Error:
      return Tavrin::LogLevel::Error;
    default:
      return std::nullopt;
  }
}

struct CategoryConfig {
  std::string category;
  std::int32_t logTypeFilter = EverySeverity;
  std::uint32_t minimumPriority = 0;
  bool readOnlyCategory = false;

  static std::int32_t EvaluateSeverityFilter(bool info, bool warning, bool error);
};
BOOST_DESCRIBE_STRUCT(CategoryConfig, (), (category, logTypeFilter, minimumPriority, readOnlyCategory))

class ILoggerOutput {
 public:
  virtual ~ILoggerOutput() = default;

  virtual void Write(std::string_view message, std::uint32_t priority, Severity severity) = 0;
};

// Makes a fresh output; outputs are named by these in configuration.
using OutputFactory = std::function<std::shared_ptr<ILoggerOutput>()>;

class ILoggerOutputConfig {
 public:
  virtual ~ILoggerOutputConfig() = default;

  // Null for none.
  virtual const std::vector<CategoryConfig>* Categories() const = 0;
  virtual std::int32_t TypeFilter() const = 0;
  // The output's name, such as "Ombrel.FilteredLogger.EngineLogOutput".
  virtual std::string OutputProviderType() const = 0;
  virtual bool DisableBuiltInOutput() const = 0;
};

class ILoggerOutputConfigLoader {
 public:
  virtual ~ILoggerOutputConfigLoader() = default;

  // The new configuration, then the old.
  Tavrin::Event<std::shared_ptr<ILoggerOutputConfig>, std::shared_ptr<ILoggerOutputConfig>> ConfigChangedFrom;

  virtual bool AutogenerateCategories() const = 0;
  virtual std::shared_ptr<ILoggerOutputConfig> Load() = 0;
};

inline constexpr std::string_view EngineLogOutputName = "Ombrel.FilteredLogger.EngineLogOutput";
inline constexpr std::string_view ConsoleOutputName = "Ombrel.FilteredLogger.ConsoleOutput";

// Null for a name that is no output.
OutputFactory FindOutput(std::string_view name);

// The loader of the one output that is there without configuration: the program's report sink.
std::shared_ptr<ILoggerOutputConfigLoader> BuiltInLoader();

// The code that logs, as its category: "Ombrel.Core.Initialize" for a member of Ombrel::Core.
std::string CallerCategory(const std::source_location& caller);

class Logger;

class Log {
 public:
  struct Caller {
    // Implicit, so that the place of each call is taken where the call is written.
    Caller(std::source_location where = std::source_location::current()) : Where(where) {}
    std::source_location Where;
  };

  static void Info(std::string_view message, Caller caller = {}) { Write(Severity::Info, 0, message, caller); }
  static void Warning(std::string_view message, Caller caller = {}) { Write(Severity::Warning, 0, message, caller); }
  static void Error(std::string_view message, Caller caller = {}) { Write(Severity::Error, 0, message, caller); }
  static void Write(Severity severity, std::uint32_t priority, std::string_view message, Caller caller = {});

  // The builder runs once for each output that takes the message, and not at all when none does.
  static void Write(Severity severity, std::uint32_t priority, const std::function<std::string()>& builder,
                    Caller caller = {});

  // A format text with the place that logs it.
  struct Format {
    // Implicit, so that a format text passes for one.
    template <typename Text>
    Format(const Text& text, std::source_location where = std::source_location::current())
        : Pattern(text), Where(where) {}
    std::string_view Pattern;
    std::source_location Where;
  };

  // "{0}", "{1}" ... take the arguments; the text is made only for an output that takes it.
  template <typename... Arguments>
  static void InfoFormat(Format format, const Arguments&... arguments) {
    WriteFormat(Severity::Info, format, arguments...);
  }
  template <typename... Arguments>
  static void WarningFormat(Format format, const Arguments&... arguments) {
    WriteFormat(Severity::Warning, format, arguments...);
  }
  template <typename... Arguments>
  static void ErrorFormat(Format format, const Arguments&... arguments) {
    WriteFormat(Severity::Error, format, arguments...);
  }
  template <typename... Arguments>
  static void WriteFormat(Severity severity, Format format, const Arguments&... arguments) {
    Write(severity, 0, [&] { return fmt::format(fmt::runtime(format.Pattern), arguments...); }, Caller(format.Where));
  }

  // False while the logger is being made.
  static bool IsCreated();
  static bool AutogenerateCategories();
  static void SetAutogenerateCategories(bool on);
  static void AddConfig(const std::shared_ptr<ILoggerOutputConfig>& config);
  static void RemoveConfig(const std::shared_ptr<ILoggerOutputConfig>& config);

  // Against the output that decides by default; true when there is none.
  static bool CanDisplayLog(Severity severity, std::uint32_t priority = 0, Caller caller = {});
  static bool CanDisplayLog(const std::shared_ptr<ILoggerOutputConfig>& config, Severity severity,
                            std::uint32_t priority = 0, Caller caller = {});

  // The loaders that the logger takes its outputs from when it is made, in order. The default list holds the built-in
  // loader and the configurator's. For tests, and only before the first message.
  static void UseLoaders(std::vector<std::shared_ptr<ILoggerOutputConfigLoader>> loaders);

  // Forgets the logger, so that the next message makes a new one. For tests.
  static void Reset();

 private:
  static Logger* Get();
};

}  // namespace Ombrel

// The one logger of the library. Every call becomes one LogMessage, stamped with the time, the player's context and a
// header naming the calling file and method, and handed to whoever subscribed; Log itself writes nothing. Any thread
// may log, also before the application exists, and logging never throws.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <boost/describe.hpp>

#include "base/date_time.h"

namespace Tavrin {

enum class LogMessageType : std::int32_t { None = 0, Error = 1, Warning = 2, Trace = 8, Debug = 16 };
BOOST_DESCRIBE_ENUM(LogMessageType, None, Error, Warning, Trace, Debug)

std::string_view LogMessageTypeName(LogMessageType type);

// A set of flags. None is 1, so that a call always states some option.
enum class LogWriteOptions : std::int32_t { None = 1, ForceIncludeStackTrace = 2, SkipMessageReceivedCallback = 4 };

constexpr LogWriteOptions operator|(LogWriteOptions left, LogWriteOptions right) {
  return static_cast<LogWriteOptions>(static_cast<std::int32_t>(left) | static_cast<std::int32_t>(right));
}

constexpr bool HasOption(LogWriteOptions options, LogWriteOptions option) {
  return (static_cast<std::int32_t>(options) & static_cast<std::int32_t>(option)) != 0;
}

struct LogMessage {
  DateTime ClientTime;
  std::int64_t UserID = 0;
  std::optional<std::string> VendorID;
  // The session.
  std::optional<std::string> Token;
  // The application's name in lower case.
  std::optional<std::string> Origin;
  LogMessageType Type = LogMessageType::None;
  std::optional<std::string> Ip;
  std::string Header;
  std::string Message;
  // TextHash of the trace, lower-cased; 0 without one.
  std::int32_t TraceHash = 0;
  std::optional<std::string> Trace;
  // The client's version.
  std::optional<std::string> Component;

  // Compact JSON.
  std::string ToString() const;
};
BOOST_DESCRIBE_STRUCT(LogMessage, (),
                      (ClientTime, UserID, VendorID, Token, Origin, Type, Ip, Header, Message, TraceHash, Trace,
                       Component))

// Who is playing, as the logger stamps it into records. The game's context implements it.
class IContext {
 public:
  virtual ~IContext() = default;

  virtual std::int64_t UserID() const = 0;
  virtual std::optional<std::string> VendorID() const = 0;
  virtual std::optional<std::string> SessionID() const = 0;
  virtual std::optional<std::string> ClientVersion() const = 0;

  // A dump of the context for a server's log; it may be shorter for traces.
  virtual std::string ToString(bool isNotTraceOrDebug) const = 0;
};

// Which message types carry the calling code's stack, and which named trace sections are on.
class AnalyticsMessagesOptions {
 public:
  // A section "*" (in any case) turns every section on; no list turns none on.
  explicit AnalyticsMessagesOptions(std::optional<std::vector<std::string>> traceSections = std::nullopt,
                                    std::vector<LogMessageType> traceStackForTypes = {});

  bool SectionExists(std::string_view section) const;
  bool TracesStackFor(LogMessageType type) const { return traceStackForTypes.contains(type); }

 private:
  std::unordered_set<LogMessageType> traceStackForTypes;
  std::optional<std::unordered_set<std::string>> traceSections;
  bool traceSectionsAll = false;
};

// What a call may add beside its message.
struct LogDetails {
  // Ends the header after a ".", even when empty.
  std::optional<std::string> HeaderSuffix;
  // Without one the registered game context is used.
  const IContext* Context = nullptr;
  LogWriteOptions Options = LogWriteOptions::None;
};

using LogHandler = std::function<void(const LogMessage&)>;

// Keeps a handler subscribed while it is held.
class [[nodiscard]] LogSubscription {
 public:
  using Unsubscribe = void (*)(std::uint64_t id);

  LogSubscription() = default;
  LogSubscription(std::uint64_t handlerId, Unsubscribe unsubscribe) : id(handlerId), remove(unsubscribe) {}
  LogSubscription(LogSubscription&& other) noexcept
      : id(std::exchange(other.id, 0)), remove(std::exchange(other.remove, nullptr)) {}
  LogSubscription& operator=(LogSubscription&& other) noexcept;
  ~LogSubscription() { Reset(); }

  void Reset();

 private:
  std::uint64_t id = 0;
  Unsubscribe remove = nullptr;
};

class Log {
 public:
  using Where = std::source_location;

  static void Error(std::string_view message, const LogDetails& details = {}, Where where = Where::current());
  static void Error(const std::exception_ptr& failure, std::string_view message = {}, const LogDetails& details = {},
                    Where where = Where::current());
  static void Warning(std::string_view message, const LogDetails& details = {}, Where where = Where::current());
  static void Trace(std::string_view message, const LogDetails& details = {}, Where where = Where::current());
  static void Debug(std::string_view message, const LogDetails& details = {}, Where where = Where::current());

  // A trace whose header names the section, as "File::Method<section>". It is written whether or not the section is
  // on: callers that want the switch ask IsTraceEnabled first.
  static void TraceConditional(std::string_view section, std::string_view message, const LogDetails& details = {},
                               Where where = Where::current());

  // The core of every call. An empty header or message counts as none.
  static void Write(LogMessageType type, const IContext* context, std::string_view header, std::string_view message,
                    std::string_view trace = {}, const std::exception_ptr& failure = nullptr,
                    LogWriteOptions options = LogWriteOptions::None);
  static void Write(LogMessageType type, std::string_view header, std::string_view message = {},
                    std::string_view trace = {}, LogWriteOptions options = LogWriteOptions::None);

  // "File::Method", and ".suffix" with a suffix; the file's folders and extension go.
  static std::string GetHeader(std::string_view method, std::string_view file,
                               const std::optional<std::string>& suffix = std::nullopt);
  static std::string GetHeader(const Where& where, const std::optional<std::string>& suffix = std::nullopt);

  // The bare name of the function that `where` lies in: "Load" for "void Tavrin::Loader::Load(int)".
  static std::string MethodName(const Where& where);

  // Installs the trace options, replacing those before.
  static void Create(std::shared_ptr<const AnalyticsMessagesOptions> options);
  static std::shared_ptr<const AnalyticsMessagesOptions> Options();

  static bool IsTraceEnabled(std::string_view section);
  static bool IsEnabled(std::string_view) { return true; }

  // Handlers run on the logging thread, in the order they were added. One that throws ends that record's delivery.
  static LogSubscription Subscribe(LogHandler handler);
  static bool HasHandlers();

 private:
  static void Unsubscribe(std::uint64_t id);
  static void Write(LogMessageType type, std::string_view message, const std::exception_ptr& failure,
                    const LogDetails& details, const std::string& header);
};

}  // namespace Tavrin

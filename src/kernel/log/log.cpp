#include "kernel/log/log.h"

#include <atomic>
#include <mutex>

#include <boost/describe/enum_to_string.hpp>

#include "base/json/json.h"
#include "base/strings.h"
#include "kernel/app/application_manager.h"
#include "kernel/log/exception_text.h"
#include "kernel/log/handler_list.h"
#include "kernel/registry/instance_provider.h"
#include "kernel/registry/principal.h"
#include "kernel/registry/type_names.h"
#include "kernel/text/text_utilities.h"

namespace Tavrin {
namespace {

// Never destroyed, because other statics may log while they are destroyed.
struct LogState {
  HandlerList<LogHandler> Handlers;
  std::mutex Mutex;
  std::shared_ptr<const AnalyticsMessagesOptions> Options;
};

LogState& State() {
  static auto* state = new LogState;
  return *state;
}

std::optional<std::string> Lowered(const std::string& text) {
  return text.empty() ? std::nullopt : std::optional(ToLower(text));
}

}  // namespace

std::string_view LogMessageTypeName(LogMessageType type) {
  return boost::describe::enum_to_string(type, "None");
}

std::string LogMessage::ToString() const {
  return ToJson(*this);
}

AnalyticsMessagesOptions::AnalyticsMessagesOptions(std::optional<std::vector<std::string>> sections,
                                                   std::vector<LogMessageType> stackForTypes)
    : traceStackForTypes(stackForTypes.begin(), stackForTypes.end()) {
  if (!sections) {
    return;
  }
  for (const auto& section : *sections) {
    if (section == "*") {
      traceSectionsAll = true;
      return;
    }
  }
  traceSections.emplace(sections->begin(), sections->end());
}

bool AnalyticsMessagesOptions::SectionExists(std::string_view section) const {
  if (traceSectionsAll) {
    return true;
  }
  return traceSections && traceSections->contains(std::string(section));
}

LogSubscription& LogSubscription::operator=(LogSubscription&& other) noexcept {
  if (this != &other) {
    Reset();
    id = std::exchange(other.id, 0);
    remove = std::exchange(other.remove, nullptr);
  }
  return *this;
}

void LogSubscription::Reset() {
  if (id != 0 && remove) {
    std::exchange(remove, nullptr)(std::exchange(id, 0));
  }
}

LogSubscription Log::Subscribe(LogHandler handler) {
  return State().Handlers.Add(std::move(handler), &Log::Unsubscribe);
}

bool Log::HasHandlers() {
  return !State().Handlers.Current()->empty();
}

void Log::Unsubscribe(std::uint64_t id) {
  State().Handlers.Remove(id);
}

void Log::Create(std::shared_ptr<const AnalyticsMessagesOptions> options) {
  const std::scoped_lock lock(State().Mutex);
  State().Options = std::move(options);
}

std::shared_ptr<const AnalyticsMessagesOptions> Log::Options() {
  const std::scoped_lock lock(State().Mutex);
  return State().Options;
}

bool Log::IsTraceEnabled(std::string_view section) {
  const auto options = Options();
  return options && options->SectionExists(section);
}

std::string Log::MethodName(const Where& where) {
  return ParseFunctionName(where.function_name()).Method;
}

std::string Log::GetHeader(std::string_view method, std::string_view file, const std::optional<std::string>& suffix) {
  if (const auto slash = file.find_last_of("/\\"); slash != std::string_view::npos && slash > 0) {
    file = file.substr(slash + 1);
  }
  if (const auto dot = file.rfind('.'); dot != std::string_view::npos && dot > 0) {
    file = file.substr(0, dot);
  }
  std::string header = std::string(file) + "::" + std::string(method);
  if (suffix) {
    header += "." + *suffix;
  }
  return header;
}

std::string Log::GetHeader(const Where& where, const std::optional<std::string>& suffix) {
  return GetHeader(MethodName(where), where.file_name(), suffix);
}

void Log::Error(std::string_view message, const LogDetails& details, Where where) {
  Write(LogMessageType::Error, message, nullptr, details, GetHeader(where, details.HeaderSuffix));
}

void Log::Error(const std::exception_ptr& failure, std::string_view message, const LogDetails& details, Where where) {
  Write(LogMessageType::Error, message, failure, details, GetHeader(where, details.HeaderSuffix));
}

void Log::Warning(std::string_view message, const LogDetails& details, Where where) {
  Write(LogMessageType::Warning, message, nullptr, details, GetHeader(where, details.HeaderSuffix));
}

void Log::Trace(std::string_view message, const LogDetails& details, Where where) {
  Write(LogMessageType::Trace, message, nullptr, details, GetHeader(where, details.HeaderSuffix));
}

void Log::Debug(std::string_view message, const LogDetails& details, Where where) {
  Write(LogMessageType::Debug, message, nullptr, details, GetHeader(where, details.HeaderSuffix));
}

void Log::TraceConditional(std::string_view section, std::string_view message, const LogDetails& details, Where where) {
  const auto method = MethodName(where) + "<" + std::string(section) + ">";
  Write(LogMessageType::Trace, message, nullptr, details, GetHeader(method, where.file_name(), details.HeaderSuffix));
}

void Log::Write(LogMessageType type, std::string_view message, const std::exception_ptr& failure,
                const LogDetails& details, const std::string& header) {
  Write(type, details.Context, header, message, {}, failure, details.Options);
}

void Log::Write(LogMessageType type, std::string_view header, std::string_view message, std::string_view trace,
                LogWriteOptions options) {
  Write(type, nullptr, header, message, trace, nullptr, options);
}

void Log::Write(LogMessageType type, const IContext* context, std::string_view header, std::string_view message,
                std::string_view trace, const std::exception_ptr& failure, LogWriteOptions options) {
  try {
    LogMessage record;
    record.ClientTime = DateTime::FromUnixMilliseconds(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
            .count());
    record.Type = type;
    record.Header = std::string(header);
    record.Message = std::string(message);
    std::string traceText(trace);

    if (failure) {
      const auto failureHeader = ExceptionHeader(failure);
      record.Header = record.Header.empty() ? failureHeader : record.Header + "-" + failureHeader;
      const auto failureMessage = ExceptionMessage(failure);
      record.Message = record.Message.empty() ? failureMessage : record.Message + "\n" + failureMessage;
      traceText = ExceptionTrace(failure);
    }

    if (!traceText.empty()) {
      traceText = FilterStackTrace(traceText);
    } else {
      const auto installed = Options();
      if (HasOption(options, LogWriteOptions::ForceIncludeStackTrace) ||
          (installed && installed->TracesStackFor(type))) {
        traceText = CurrentStackTrace();
      }
    }

    // The registered context keeps living while it is used here.
    std::shared_ptr<IGameContext> registered;
    if (!context && InstanceProvider::IsReady()) {
      registered = InstanceProvider::TryGet<IGameContext>();
      context = registered.get();
    }
    if (context) {
      if (ApplicationManager::IsServer()) {
        record.Message += (record.Message.empty() ? "" : "\n\n") + context->ToString(type != LogMessageType::Trace);
      }
      record.UserID = context->UserID();
      record.VendorID = context->VendorID();
      record.Token = context->SessionID();
      record.Component = context->ClientVersion();
    }

    record.Origin = Lowered(ApplicationManager::Name());
    if (!traceText.empty()) {
      record.TraceHash = TextHash(traceText, true);
      record.Trace = std::move(traceText);
    }

    if (HasOption(options, LogWriteOptions::SkipMessageReceivedCallback)) {
      return;
    }
    const auto handlers = State().Handlers.Current();
    for (const auto& handler : *handlers) {
      handler.Call(record);
    }
  } catch (...) {
    ApplicationManager::WriteUnhandledException("Tavrin::Log", std::current_exception());
  }
}

}  // namespace Tavrin

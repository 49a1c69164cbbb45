#include "kernel/log/engine_log_collector.h"

#include <cstdio>
#include <mutex>
#include <vector>

#include "base/scope_guard.h"
#include "kernel/log/log_console.h"

namespace Tavrin {
namespace {

struct Listeners {
  std::mutex Mutex;
  std::vector<std::pair<std::uint64_t, EngineLogCollector::Listener>> Entries;
  std::uint64_t NextId = 1;
};

Listeners& TheListeners() {
  static auto* listeners = new Listeners;
  return *listeners;
}

std::vector<EngineLogCollector::Listener> Current() {
  auto& listeners = TheListeners();
  const std::scoped_lock lock(listeners.Mutex);
  std::vector<EngineLogCollector::Listener> current;
  for (const auto& [id, listener] : listeners.Entries) {
    current.push_back(listener);
  }
  return current;
}

}  // namespace

LogSubscription EngineLogCollector::Subscribe(Listener listener) {
  auto& listeners = TheListeners();
  const std::scoped_lock lock(listeners.Mutex);
  const auto id = listeners.NextId++;
  listeners.Entries.emplace_back(id, std::move(listener));
  return LogSubscription(id, [](std::uint64_t removed) {
    auto& all = TheListeners();
    const std::scoped_lock lock(all.Mutex);
    std::erase_if(all.Entries, [removed](const auto& entry) { return entry.first == removed; });
  });
}

void EngineLogCollector::OnEngineLog(std::string_view message, std::string_view trace, EngineLogType type) {
  if (message.starts_with(LogConsole::Marker) || message.starts_with(LogConsole::ColouredMarker())) {
    return;
  }
  std::optional<LogMessageType> recorded;
  switch (type) {
    case EngineLogType::Error:
    case EngineLogType::Assert:
    case EngineLogType::Exception:
      recorded = LogMessageType::Error;
      break;
    case EngineLogType::Warning:
      recorded = LogMessageType::Warning;
      break;
    default:
      if (Log::IsTraceEnabled("engine")) {
        recorded = LogMessageType::Trace;
      }
      break;
  }
  if (recorded) {
    Log::Write(*recorded, "[Engine]Log" + std::string(LogMessageTypeName(*recorded)), message, trace);
  }
  for (const auto& listener : Current()) {
    listener(message, trace, type);
  }
}

void EngineLogCollector::OnReport(ReportLevel level, std::string_view text) {
  thread_local bool reporting = false;
  if (reporting || !Log::HasHandlers()) {
    std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
    return;
  }
  const ScopedFlag inside(reporting);
  const auto type = level == ReportLevel::Error     ? EngineLogType::Error
                    : level == ReportLevel::Warning ? EngineLogType::Warning
                                                    : EngineLogType::Log;
  OnEngineLog(text, {}, type);
}

}  // namespace Tavrin

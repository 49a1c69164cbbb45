/*
 * Keeps one process-wide sink that either holds events back or passes them on. Until Create
 * installs processors, Event stores copies in a bounded buffer; Create empties that buffer into
 * the processors, and later events go straight through. Make and ToString build and print the
 * records themselves.
 */
#include "kernel/log/analytics_log.h"

#include <ctime>

#include <boost/json/serialize.hpp>
#include <fmt/format.h>

#include "kernel/app/application_error.h"

namespace Tavrin {
namespace {

// Outside Create, exactly one of the two is set: Waiting before the first Create, Processors after
// it. Event relies on this when it dereferences Waiting.
struct SinkState {
  std::optional<std::vector<std::shared_ptr<IAnalyticsProcessor>>> Processors;
  std::optional<std::vector<AnalyticsEvent>> Waiting = std::vector<AnalyticsEvent>();
};

SinkState& Sink() {
  static SinkState state;
  return state;
}

DateTime LocalNow() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The broken-down time stops at whole seconds, so the remainder is added separately: 5123 ms
  // since the epoch gives 123.
  const auto milliseconds =
      std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
  return DateTime::FromDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                            local.tm_sec)
      .AddMilliseconds(static_cast<double>(milliseconds));
}

void Line(std::string& text, std::size_t index, const std::optional<std::string>& value) {
  if (value) {
    text += fmt::format("{}: {}\n", AnalyticsEvent::Names[index], *value);
  }
}

}  // namespace

AnalyticsEvent AnalyticsEvent::Make(std::optional<std::string> category, std::optional<std::string> subcategory,
                                    std::optional<std::string> action) {
  AnalyticsEvent event;
  event.ClientTime = LocalNow();
  event.Category = std::move(category);
  event.Subcategory = std::move(subcategory);
  event.Action = std::move(action);
  return event;
}

std::string AnalyticsEvent::ToString() const {
  // The numbers index Names, so inserting a name there shifts every later index here. Names[0],
  // the client time, is left out.
  std::string text = fmt::format("{}: {}\n", Names[1], UserId);
  Line(text, 2, VendorId);
  Line(text, 3, Country);
  Line(text, 4, Origin);
  Line(text, 5, Category);
  Line(text, 6, Subcategory);
  Line(text, 7, Action);
  const std::int64_t numbers[] = {V1, V2, V3, V4};
  for (std::size_t index = 0; index < 4; ++index) {
    // v1 to v4 sit at indexes 8 to 11 and are printed even when 0.
    text += fmt::format("{}: {}\n", Names[8 + index], numbers[index]);
  }
  Line(text, 12, S1);
  Line(text, 13, S2);
  Line(text, 14, S3);
  Line(text, 15, S4);
  if (Data) {
    text += fmt::format("{}: {}\n", Names[16], boost::json::serialize(*Data));
  }
  Line(text, 17, Component);
  text += fmt::format("{}: {}\n", Names[18], Version);
  return text;
}

void AnalyticsLog::Create(std::vector<std::shared_ptr<IAnalyticsProcessor>> processors) {
  auto& sink = Sink();
  sink.Processors = std::move(processors);
  // Taking the buffer out before delivery means that an event recorded by a processor meanwhile
  // goes directly to the processors. A second Create finds nothing waiting and replays nothing.
  if (const auto waiting = std::exchange(sink.Waiting, std::nullopt)) {
    for (const auto& processor : *sink.Processors) {
      for (const auto& event : *waiting) {
        processor->Process(event);
      }
    }
  }
}

void AnalyticsLog::Event(const AnalyticsEvent& event) {
  // Checked before the sink is touched, so a refused event is neither buffered nor delivered. When
  // both names are missing, the error names Action.
  if (!event.Action || event.Action->empty()) {
    throw ArgumentNullError("Action");
  }
  if (!event.Category || event.Category->empty()) {
    throw ArgumentNullError("Category");
  }
  auto& sink = Sink();
  // An installed but empty list also counts, and events are then dropped instead of waiting.
  if (sink.Processors) {
    for (const auto& processor : *sink.Processors) {
      processor->Process(event);
    }
    return;
  }
  auto& waiting = *sink.Waiting;
  // The 101st event is still stored and the 102nd throws. The message lists the stored events
  // without the refused one, and the buffer stays as it was.
  if (waiting.size() >= BufferLimit) {
    std::string listed;
    for (const auto& buffered : waiting) {
      listed += (listed.empty() ? "" : "\n") + buffered.ToString();
    }
    throw InvalidOperationError(
        "There have been more than 100 trace events before a manager has been created!\nMessages:\n" + listed);
  }
  waiting.push_back(event);
}

void AnalyticsLog::ResetForTests() {
  Sink() = SinkState();
}

}  // namespace Tavrin

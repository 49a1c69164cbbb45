/*
 * Turns start-up events into the internal analytics record, which has number slots (V1 to V4) and
 * text slots (S1 to S4). Three events build the whole record in ToInternalEvent, while GameStarted
 * only supplies its Fill, which StartupEventOf calls on a record it has begun. A value's slot is
 * its only label there, so moving a value to another slot changes what readers of the log find in
 * it.
 */
#include "widgets/events/start_events.h"

#include <cmath>

namespace Tavrin::Lumex {

namespace {

// Text shorter than the limit passes whole, since substr clamps the count; a 200-character stack
// keeps its first 95.
std::string Cut(std::string_view text) {
  return std::string(text.substr(0, AppStartIssueEvent::MessageLimit));
}

}  // namespace

// Keeps the message at its full length and leaves the stack empty.
AppStartIssueEvent::AppStartIssueEvent(std::string state, std::string subState, std::string message)
    : State(std::move(state)), SubState(std::move(subState)), Message(std::move(message)) {}

AppStartIssueEvent::AppStartIssueEvent(std::string state, std::string subState, std::string_view message,
                                       std::string_view stack)
    : State(std::move(state)), SubState(std::move(subState)), Message(Cut(message)), Stack(Cut(stack)) {}

std::optional<Kestro::InternalAnalyticsEvent> AppStartIssueEvent::ToInternalEvent() const {
  return Kestro::InternalAnalyticsEvent{.Category = "System",
                                        .Subcategory = "AppStart",
                                        .Action = std::string(Name),
                                        .S1 = State,
                                        .S2 = SubState,
                                        .S3 = Message,
                                        .Data = JsonValue(Stack)};
}

std::optional<Kestro::InternalAnalyticsEvent> ConnectivityIssueEvent::ToInternalEvent() const {
  return Kestro::InternalAnalyticsEvent{.Category = "System",
                                        .Subcategory = "Connectivity",
                                        .Action = std::string(Name),
                                        .S1 = ConnectionState,
                                        .S2 = GameState,
                                        .S3 = Message};
}

// The category, action and session id (S4) are already set when this runs. The two times go from
// seconds to whole milliseconds, and the cast drops any fraction: 1.5 becomes 1500. Duration is
// passed on unscaled.
void GameStarted::Fill(Kestro::InternalAnalyticsEvent& internal) const {
  internal.V1 = Duration;
  internal.V2 = static_cast<std::int64_t>(ConsentDisplayTime * 1000);
  internal.V3 = static_cast<std::int64_t>(GameServicesLoginTime * 1000);
  internal.V4 = PlayerLevel;
  internal.S1 = FirstSession ? "True" : "False";
  internal.Version = 1;
}

// With the default rounding mode, 12.5 ms is sent as 12 and 13.5 ms as 14.
std::optional<Kestro::InternalAnalyticsEvent> PerformanceEvent::ToInternalEvent() const {
  // Halves go to the even neighbour.
  return Kestro::InternalAnalyticsEvent{.Category = "System",
                                        .Subcategory = "Performace",
                                        .Action = "PE." + FunctionName,
                                        .V1 = static_cast<std::int64_t>(std::nearbyint(TimeInMilliseconds)),
                                        .V4 = PlayerLevel,
                                        .S4 = SessionId};
}

}  // namespace Tavrin::Lumex

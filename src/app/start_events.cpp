/*
 * Turns start-up failures and connection troubles into internal analytics records, filling the
 * text slots S1 to S3 from the event's fields. The constructor that takes a stack cuts the message
 * and the stack before storing them, and the conversion copies the fields as they stand.
 */
#include "app/start_events.h"

namespace Tavrin::Lumex {

namespace {

// Counts chars from the start, so a 120-char text keeps its first 95 and a shorter or empty one
// passes unchanged.
std::string Cut(std::string_view text) {
  return std::string(text.substr(0, AppStartIssueEvent::MessageLimit));
}

}  // namespace

AppStartIssueEvent::AppStartIssueEvent(std::string state, std::string subState, std::string message)
    : State(std::move(state)), SubState(std::move(subState)), Message(std::move(message)) {}

AppStartIssueEvent::AppStartIssueEvent(std::string state, std::string subState, std::string_view message,
                                       std::string_view stack)
    : State(std::move(state)), SubState(std::move(subState)), Message(Cut(message)), Stack(Cut(stack)) {}

// The stack goes into Data as a JSON string, which is empty when the constructor without a stack
// was used.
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

}  // namespace Tavrin::Lumex

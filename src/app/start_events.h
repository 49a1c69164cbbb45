// The analytics events of the start-up: a step that failed, and a connection that was refused or lost.
#pragma once

#include <string>

#include "sdk/analytics_event.h"

namespace Tavrin::Lumex {

struct AppStartIssueEvent : Kestro::AnalyticsEventOf<AppStartIssueEvent> {
  static constexpr std::string_view Name = "AppStartIssue";
  // Longer messages and stack traces are cut to this many characters.
  static constexpr std::size_t MessageLimit = 95;

  AppStartIssueEvent() = default;
  AppStartIssueEvent(std::string state, std::string subState, std::string message);
  AppStartIssueEvent(std::string state, std::string subState, std::string_view message, std::string_view stack);

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;

  // Where the failure happened, such as "Root", and the step that failed, such as "PreInitialize".
  std::string State;
  std::string SubState;
  std::string Message;
  std::string Stack;
};
BOOST_DESCRIBE_STRUCT(AppStartIssueEvent, (Kestro::AAnalyticsEvent), (State, SubState, Message, Stack))

struct ConnectivityIssueEvent : Kestro::AnalyticsEventOf<ConnectivityIssueEvent> {
  static constexpr std::string_view Name = "ConnectivityIssue";

  ConnectivityIssueEvent() = default;
  ConnectivityIssueEvent(std::string connectionState, std::string gameState, std::string message)
      : ConnectionState(std::move(connectionState)), GameState(std::move(gameState)), Message(std::move(message)) {}

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;

  std::string ConnectionState;
  std::string GameState;
  // The message key that the hub reported.
  std::string Message;
};
BOOST_DESCRIBE_STRUCT(ConnectivityIssueEvent, (Kestro::AAnalyticsEvent), (ConnectionState, GameState, Message))

}  // namespace Tavrin::Lumex

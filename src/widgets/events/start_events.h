// The analytics events of the start-up: a step that failed, a connection that was refused or lost, the downloads of
// assets, the loading of the player's data and map, the times of the steps, and the game's start. The transition
// marker `AppStartEvent` tells the main map that the game has just started.
#pragma once

#include <string>

#include "kernel/log/analytics_event.h"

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

// Passed from the loading screen through the map-loading screen to the main map, which takes it as the sign that the
// game has just started.
struct AppStartEvent {};

// The events of the start-up that the core event log files under "System", "Startup" with the session id as text 4.
template <typename Self>
struct StartupEventOf : Kestro::AnalyticsEventOf<Self> {
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    Kestro::InternalAnalyticsEvent internal{
        .Category = "System", .Subcategory = "Startup", .Action = std::string(Self::Name), .S4 = this->SessionId};
    static_cast<const Self&>(*this).Fill(internal);
    return internal;
  }
};

struct AssetDownloadStart : StartupEventOf<AssetDownloadStart> {
  static constexpr std::string_view Name = "AssetDownloadStart";
  AssetDownloadStart() = default;
  explicit AssetDownloadStart(std::string section) : Section(std::move(section)) {}
  // The label downloaded.
  std::string Section;
  void Fill(Kestro::InternalAnalyticsEvent& internal) const { internal.S1 = Section; }
};
BOOST_DESCRIBE_STRUCT(AssetDownloadStart, (Kestro::AAnalyticsEvent), (Section))

struct AssetDownloadFinish : StartupEventOf<AssetDownloadFinish> {
  static constexpr std::string_view Name = "AssetDownloadFinish";
  AssetDownloadFinish() = default;
  AssetDownloadFinish(std::string section, std::int64_t duration, bool succeded, std::optional<std::string> error)
      : Section(std::move(section)), Duration(duration), Succeded(succeded), ErrorMessage(std::move(error)) {}
  std::string Section;
  std::int64_t Duration = 0;
  bool Succeded = false;
  std::optional<std::string> ErrorMessage;
  void Fill(Kestro::InternalAnalyticsEvent& internal) const {
    internal.V4 = Duration;
    internal.S1 = Section;
  }
};
BOOST_DESCRIBE_STRUCT(AssetDownloadFinish, (Kestro::AAnalyticsEvent), (Section, Duration, Succeded, ErrorMessage))

struct DelayedEventsEvent : Kestro::AnalyticsEventOf<DelayedEventsEvent> {
  static constexpr std::string_view Name = "DelayedEventsEvent";
  DelayedEventsEvent() = default;
  explicit DelayedEventsEvent(std::int32_t delayed) : DelayedEvents(delayed) {}
  std::int32_t DelayedEvents = 0;
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override {
    return Kestro::InternalAnalyticsEvent{
        .Category = "System", .Subcategory = "Startup", .Action = "DelayedEvents", .V1 = DelayedEvents};
  }
};
BOOST_DESCRIBE_STRUCT(DelayedEventsEvent, (Kestro::AAnalyticsEvent), (DelayedEvents))

struct GameStarted : StartupEventOf<GameStarted> {
  static constexpr std::string_view Name = "GameStarted";
  std::int64_t Duration = 0;
  std::int32_t PlayerLevel = 0;
  // Seconds.
  float ConsentDisplayTime = 0;
  float GameServicesLoginTime = 0;
  bool FirstSession = false;
  void Fill(Kestro::InternalAnalyticsEvent& internal) const;
};
BOOST_DESCRIBE_STRUCT(GameStarted, (Kestro::AAnalyticsEvent),
                      (Duration, PlayerLevel, ConsentDisplayTime, GameServicesLoginTime, FirstSession))

struct LoadedMap : StartupEventOf<LoadedMap> {
  static constexpr std::string_view Name = "LoadedMap";
  void Fill(Kestro::InternalAnalyticsEvent& /*internal*/) const {}
};
BOOST_DESCRIBE_STRUCT(LoadedMap, (Kestro::AAnalyticsEvent), ())

struct LoadedPlayerData : StartupEventOf<LoadedPlayerData> {
  static constexpr std::string_view Name = "LoadedPlayerData";
  LoadedPlayerData() = default;
  explicit LoadedPlayerData(std::int32_t level) : PlayerLevel(level) {}
  std::int32_t PlayerLevel = 0;
  void Fill(Kestro::InternalAnalyticsEvent& internal) const { internal.V4 = PlayerLevel; }
};
BOOST_DESCRIBE_STRUCT(LoadedPlayerData, (Kestro::AAnalyticsEvent), (PlayerLevel))

struct LoadedPlayerMapData : StartupEventOf<LoadedPlayerMapData> {
  static constexpr std::string_view Name = "LoadedPlayerMapData";
  LoadedPlayerMapData() = default;
  explicit LoadedPlayerMapData(std::int32_t level) : PlayerLevel(level) {}
  std::int32_t PlayerLevel = 0;
  void Fill(Kestro::InternalAnalyticsEvent& internal) const { internal.V4 = PlayerLevel; }
};
BOOST_DESCRIBE_STRUCT(LoadedPlayerMapData, (Kestro::AAnalyticsEvent), (PlayerLevel))

// The measured time of one step of the start-up.
struct PerformanceEvent : Kestro::AnalyticsEventOf<PerformanceEvent> {
  static constexpr std::string_view Name = "PerformanceEvent";
  PerformanceEvent() = default;
  PerformanceEvent(std::string functionName, double milliseconds, std::int32_t level = 0)
      : FunctionName(std::move(functionName)), TimeInMilliseconds(milliseconds), PlayerLevel(level) {}
  std::string FunctionName;
  double TimeInMilliseconds = 0;
  std::int32_t PlayerLevel = 0;
  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;
};
BOOST_DESCRIBE_STRUCT(PerformanceEvent, (Kestro::AAnalyticsEvent), (FunctionName, TimeInMilliseconds, PlayerLevel))

}  // namespace Tavrin::Lumex

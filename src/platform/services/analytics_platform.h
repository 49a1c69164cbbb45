// An analytics back end that takes the game's events. The desktop's keeps nothing and sends nothing.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/json/json.h"

namespace Tavrin {

class IAnalyticsPlatform {
 public:
  virtual ~IAnalyticsPlatform() = default;

  // Consent switches collection on and off.
  virtual void SetCollectionEnabled(bool enabled) = 0;
  virtual void SetUserId(std::string_view userId) = 0;
  virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
  virtual void LogEvent(std::string_view name, const JsonObject& parameters) = 0;
  // How long the app may stay in the background before a return counts as a new session.
  virtual void SetSessionTimeoutMilliseconds(std::int64_t milliseconds) = 0;

  // What the back end calls this installation; empty when it has no name for it.
  virtual std::string AppInstanceId() const = 0;
};

class DesktopAnalyticsPlatform final : public IAnalyticsPlatform {
 public:
  void SetCollectionEnabled(bool) override {}
  void SetUserId(std::string_view) override {}
  void SetUserProperty(std::string_view, std::string_view) override {}
  void LogEvent(std::string_view, const JsonObject&) override {}
  void SetSessionTimeoutMilliseconds(std::int64_t) override {}
  std::string AppInstanceId() const override { return {}; }
};

struct RecordedAnalyticsEvent {
  std::string Name;
  JsonObject Parameters;
};

class RecordingAnalyticsPlatform final : public IAnalyticsPlatform {
 public:
  void SetCollectionEnabled(bool enabled) override { CollectionEnabled = enabled; }
  void SetUserId(std::string_view userId) override { UserId = userId; }
  void SetUserProperty(std::string_view name, std::string_view value) override {
    UserProperties.emplace_back(name, value);
  }
  void LogEvent(std::string_view name, const JsonObject& parameters) override {
    Events.push_back({std::string(name), parameters});
  }
  void SetSessionTimeoutMilliseconds(std::int64_t milliseconds) override { SessionTimeoutMilliseconds = milliseconds; }
  std::string AppInstanceId() const override { return InstanceId; }

  bool CollectionEnabled = true;
  std::int64_t SessionTimeoutMilliseconds = 0;
  std::string UserId;
  std::vector<std::pair<std::string, std::string>> UserProperties;
  std::vector<RecordedAnalyticsEvent> Events;
  std::string InstanceId = "recorded-instance";
};

}  // namespace Tavrin

// The crash reporter: custom keys, breadcrumbs, the user's id and non-fatal reports that go with the next crash
// report. The desktop keeps no crash report and drops them all; the recording form keeps each call for tests.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace Tavrin {

using CrashKeyValue = std::variant<std::string, int, float, bool>;

class ICrashReportPlatform {
 public:
  virtual ~ICrashReportPlatform() = default;

  virtual void setCustomKey(const std::string& key, const CrashKeyValue& value) = 0;
  virtual void logMessage(const std::string& message) = 0;
  virtual void setUserId(const std::string& identifier) = 0;
  virtual void reportException(const std::string& text) = 0;
  virtual void setCrashlyticsCollectionEnabled(bool enabled) = 0;
  // Hands the main thread's uncaught-exception handler an exception with the message, which ends the app where a
  // reporter records it. Where none does, the platform warns and the game goes on.
  virtual void uncaughtException(const std::string& message) = 0;
};

class DesktopCrashReportPlatform final : public ICrashReportPlatform {
 public:
  void setCustomKey(const std::string& /*key*/, const CrashKeyValue& /*value*/) override {}
  void logMessage(const std::string& /*message*/) override {}
  void setUserId(const std::string& /*identifier*/) override {}
  void reportException(const std::string& /*text*/) override {}
  void setCrashlyticsCollectionEnabled(bool /*enabled*/) override {}
  void uncaughtException(const std::string& message) override;
};

class RecordingCrashReportPlatform final : public ICrashReportPlatform {
 public:
  void setCustomKey(const std::string& key, const CrashKeyValue& value) override {
    Calls.push_back("setCustomKey " + key + " " + std::visit(Text, value));
  }
  void logMessage(const std::string& message) override { Calls.push_back("logMessage " + message); }
  void setUserId(const std::string& identifier) override { Calls.push_back("setUserId " + identifier); }
  void reportException(const std::string& text) override { Calls.push_back("reportException " + text); }
  void setCrashlyticsCollectionEnabled(bool enabled) override {
    Calls.push_back(std::string("setCrashlyticsCollectionEnabled ") + (enabled ? "true" : "false"));
  }
  void uncaughtException(const std::string& message) override { Calls.push_back("uncaughtException " + message); }

  std::vector<std::string> Calls;

 private:
  struct TextOf {
    std::string operator()(const std::string& text) const { return text; }
    std::string operator()(int number) const { return std::to_string(number); }
    std::string operator()(float number) const { return std::to_string(number); }
    std::string operator()(bool flag) const { return flag ? "true" : "false"; }
  };
  static constexpr TextOf Text{};
};

}  // namespace Tavrin

// Crash reports: custom keys, breadcrumbs, the user's id and non-fatal reports for the crash reporter, whose
// collection follows the player's consent to the analytics vendor for as long as the service runs.
#pragma once

#include <exception>
#include <string>

#include "base/async/event.h"
#include "platform/crash_reports.h"
#include "sdk/core/core_service.h"

namespace Ombrel {

class IFirebaseCrashlyticsService : public virtual ICoreService {
 public:
  virtual void SetCustomKey(const std::string& key, const std::string& value) = 0;
  virtual void SetCustomKey(const std::string& key, int value) = 0;
  virtual void SetCustomKey(const std::string& key, float value) = 0;
  virtual void SetCustomKey(const std::string& key, bool value) = 0;
  virtual void LogMessage(const std::string& message) = 0;
  virtual void SetUserId(const std::string& identifier) = 0;
  // Sends nothing: only a text is reported.
  virtual void LogException(const std::exception& exception) = 0;
  // A non-fatal report.
  virtual void LogException(const std::string& text) = 0;
  virtual void SetCrashlyticsCollectionEnabled(bool enabled) = 0;
};

class FirebaseCrashlyticsService final : public CoreService, public IFirebaseCrashlyticsService {
 public:
  explicit FirebaseCrashlyticsService(Tavrin::ICrashReportPlatform& platform) : platform(platform) {}

  void SetCustomKey(const std::string& key, const std::string& value) override { platform.setCustomKey(key, value); }
  void SetCustomKey(const std::string& key, int value) override { platform.setCustomKey(key, value); }
  void SetCustomKey(const std::string& key, float value) override { platform.setCustomKey(key, value); }
  void SetCustomKey(const std::string& key, bool value) override { platform.setCustomKey(key, value); }
  void LogMessage(const std::string& message) override { platform.logMessage(message); }
  void SetUserId(const std::string& identifier) override { platform.setUserId(identifier); }
  void LogException(const std::exception& exception) override;
  void LogException(const std::string& text) override { platform.reportException(text); }
  void SetCrashlyticsCollectionEnabled(bool enabled) override { platform.setCrashlyticsCollectionEnabled(enabled); }

  // For the tester's crash test.
  Tavrin::ICrashReportPlatform& Platform() const { return platform; }

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override { consentChanges.Reset(); }

 private:
  void ApplyConsent();

  Tavrin::ICrashReportPlatform& platform;
  Tavrin::Subscription consentChanges;
};

}  // namespace Ombrel

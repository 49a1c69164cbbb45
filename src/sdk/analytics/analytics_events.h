// The events that the analytics package sends on its own behalf, and the description of the device that goes with the
// first of them.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "kernel/log/analytics_event.h"
#include "platform/device_info.h"

namespace Kestro {

struct DeviceInfo {
  std::string OS;
  std::string DeviceId;
  std::string DeviceModel;
  std::string GPUName;
  std::int32_t GPUMemoryMb = 0;
  std::int32_t ShaderLevel = 0;
  std::string CPUType;
  std::int32_t CPUCount = 0;
  std::int32_t CPUFrequency = 0;
  std::int32_t MemoryMb = 0;
  std::string Language;
  std::string Timezone;
};
BOOST_DESCRIBE_STRUCT(DeviceInfo, (),
                      (OS, DeviceId, DeviceModel, GPUName, GPUMemoryMb, ShaderLevel, CPUType, CPUCount, CPUFrequency,
                       MemoryMb, Language, Timezone))

// The platform's description of this machine, with what analytics add to it. Without a window the graphics members
// stay empty. The language is the name of the system language, such as "English".
DeviceInfo ReadDeviceInfo(const Tavrin::DeviceInfo& platform, std::string systemLanguage);

// The name of the system language of an ISO 639 code, as the start-up event reports it: "English" for "en", and
// "Unknown" for a code without a name.
std::string SystemLanguageName(std::string_view isoCode);

// "+01:00", "-05:30": the standard offset from UTC, without daylight saving.
std::string FormatTimezone(std::int32_t offsetMinutes);

struct GameStartupEvent : AnalyticsEventOf<GameStartupEvent>, DeviceInfo {
  static constexpr std::string_view Name = "GameStartup";

  static GameStartupEvent FromDeviceInfo(const DeviceInfo& device);
};
BOOST_DESCRIBE_STRUCT(GameStartupEvent, (AAnalyticsEvent, DeviceInfo), ())

// An exception that the engine logged. Its texts are cut to what the vendors take.
struct ExceptionEvent : AnalyticsEventOf<ExceptionEvent> {
  static constexpr std::string_view Name = "exception";

  ExceptionEvent() = default;
  ExceptionEvent(std::string_view message, std::string_view stackTrace);

  std::optional<InternalAnalyticsEvent> ToInternalEvent() const override;

  std::string message;
  std::string stacktrace;
  std::string stacktrace2;
  std::string stacktrace3;
};
BOOST_DESCRIBE_STRUCT(ExceptionEvent, (AAnalyticsEvent), (message, stacktrace, stacktrace2, stacktrace3))

struct TestEvent : AnalyticsEventOf<TestEvent> {
  static constexpr std::string_view Name = "TestEvent";
  static constexpr std::string_view EVENT_NAME = Name;

  std::optional<InternalAnalyticsEvent> ToInternalEvent() const override;
};
BOOST_DESCRIBE_STRUCT(TestEvent, (AAnalyticsEvent), (EVENT_NAME))

// How long the game has been open in this run; the name's spelling is what the collector knows.
struct RetentionThresholdEvent : AnalyticsEventOf<RetentionThresholdEvent> {
  static constexpr std::string_view Name = "RetentionTreshold";

  double ThresholdMinutes = 0;
  double RunTime = 0;
};
BOOST_DESCRIBE_STRUCT(RetentionThresholdEvent, (AAnalyticsEvent), (ThresholdMinutes, RunTime))

}  // namespace Kestro

// The analytics event of a quality level chosen rather than restored: by the player in the settings or by the game's
// own measure of the device. It carries the device's figures, so that levels can be told apart by machine.
#pragma once

#include <cstdint>
#include <string>

#include "kernel/log/analytics_event.h"
#include "platform/device_info.h"
#include "widgets/dynamic_quality_settings.h"

namespace Tavrin::Lumex {

struct ChangeQualityLevelAnalyticsEvent : Kestro::AnalyticsEventOf<ChangeQualityLevelAnalyticsEvent> {
  static constexpr std::string_view Name = "ChangeQualityLevel";

  static ChangeQualityLevelAnalyticsEvent FromDeviceInfo(const DeviceInfo& device, DynamicQualityLevel level,
                                                         DynamicQualityLevel previous, DynamicQualityTrigger trigger);

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;

  std::int32_t Level = 0;
  std::int32_t PreviousLevel = 0;
  std::string Trigger;
  std::string DeviceModel;
  // The desktop does not say which graphics card it draws with; these stay empty.
  std::string GPUName;
  std::int32_t GPUMemoryMb = 0;
  std::string CPUType;
  std::int32_t CPUCount = 0;
  std::int32_t CPUFrequency = 0;
  std::int32_t MemoryMb = 0;
};
BOOST_DESCRIBE_STRUCT(ChangeQualityLevelAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (Level, PreviousLevel, Trigger, DeviceModel, GPUName, GPUMemoryMb, CPUType, CPUCount,
                       CPUFrequency, MemoryMb))

}  // namespace Tavrin::Lumex

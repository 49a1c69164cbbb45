/*
 * Fills the quality event from the device's description and turns it into the internal analytics
 * form. Of the event's own fields, that form carries the two levels and the trigger; the device's
 * figures stay in the described fields.
 */
#include "app/quality_event.h"

namespace Tavrin::Lumex {

ChangeQualityLevelAnalyticsEvent ChangeQualityLevelAnalyticsEvent::FromDeviceInfo(const DeviceInfo& device,
                                                                                  DynamicQualityLevel level,
                                                                                  DynamicQualityLevel previous,
                                                                                  DynamicQualityTrigger trigger) {
  ChangeQualityLevelAnalyticsEvent event;
  // Levels are reported as the enum's numbers, so renumbering the enum changes what the reports
  // mean.
  event.Level = static_cast<std::int32_t>(level);
  event.PreviousLevel = static_cast<std::int32_t>(previous);
  event.Trigger = std::string(NameOf(trigger));
  event.DeviceModel = device.Model;
  event.CPUType = device.ProcessorType;
  event.CPUCount = device.ProcessorCount;
  event.CPUFrequency = device.ProcessorFrequencyMhz;
  event.MemoryMb = device.MemoryMegabytes;
  return event;
}

std::optional<Kestro::InternalAnalyticsEvent> ChangeQualityLevelAnalyticsEvent::ToInternalEvent() const {
  // The session's id is not set by FromDeviceInfo; it is read from the event as it stands at this
  // call.
  return Kestro::InternalAnalyticsEvent{.Category = "System",
                                        .Subcategory = "Quality",
                                        .Action = std::string(Name),
                                        .V1 = Level,
                                        .V2 = PreviousLevel,
                                        .S1 = Trigger,
                                        .S4 = SessionId,
                                        .Version = 0};
}

}  // namespace Tavrin::Lumex

/*
 * Builds a quality change from a made-up device and two levels, then checks it twice: in the
 * event's own fields, and in the general analytics record it converts to.
 */
#include "app/quality_event.h"

#include <gtest/gtest.h>

namespace Tavrin::Lumex {
namespace {

TEST(ChangeQualityLevelEvent, CarriesTheLevelsTheTriggerAndTheDeviceIntoTheCoreLog) {
  const DeviceInfo device{.Model = "Desktop",
                          .ProcessorType = "x86_64",
                          .ProcessorCount = 8,
                          .ProcessorFrequencyMhz = 3200,
                          .MemoryMegabytes = 16000};
  // The new level comes before the previous one: High reads as 2 and Medium as 1, so swapped
  // arguments would fail the checks.
  ChangeQualityLevelAnalyticsEvent event = ChangeQualityLevelAnalyticsEvent::FromDeviceInfo(
      device, DynamicQualityLevel::High, DynamicQualityLevel::Medium, DynamicQualityTrigger::Manual);
  EXPECT_EQ(event.EventName(), "ChangeQualityLevel");
  EXPECT_EQ(event.Level, 2);
  EXPECT_EQ(event.PreviousLevel, 1);
  EXPECT_EQ(event.Trigger, "Manual");
  EXPECT_EQ(event.DeviceModel, "Desktop");
  EXPECT_EQ(event.CPUCount, 8);
  EXPECT_EQ(event.CPUFrequency, 3200);
  EXPECT_EQ(event.MemoryMb, 16000);

  // The factory is given no session, so it is set before the conversion, which carries it into S4.
  event.SessionId = "session-1";
  const auto internal = event.ToInternalEvent();
  ASSERT_TRUE(internal.has_value());
  EXPECT_EQ(internal->Category, "System");
  EXPECT_EQ(internal->Subcategory, "Quality");
  EXPECT_EQ(internal->Action, "ChangeQualityLevel");
  EXPECT_EQ(internal->V1, 2);
  EXPECT_EQ(internal->V2, 1);
  EXPECT_EQ(internal->S1, "Manual");
  EXPECT_EQ(internal->S4, "session-1");
  EXPECT_EQ(internal->Version, 0);
}

}  // namespace
}  // namespace Tavrin::Lumex

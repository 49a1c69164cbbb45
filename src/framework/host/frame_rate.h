// The game's frame rate: a smooth rate while anything asks for smooth motion and a lower one otherwise, or the one
// rate the player fixed in the settings; and the measurement of the rate the game reaches, cut into intervals, each
// sent as one "FrameRate" analytics event and announced by its median.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <boost/describe.hpp>

#include "base/async/event.h"
#include "engine/scene/frame_loop.h"
#include "kernel/log/analytics_event.h"
#include "platform/preferences.h"
#include "sdk/analytics/analytics_service.h"

namespace Tavrin {

class FramerateManager {
 public:
  static constexpr const char* FramerateKey = "Settings_FramerateValue";
  static constexpr const char* LimitingKey = "Settings_LimitingEnabled";

  FramerateManager(FrameLoop& loop, Preferences& preferences, int smoothFramerate, int lowFramerate);

  // Reads the player's choice.
  void Initialize();
  void RequestSmoothMode(const void* source);
  void ReleaseSmoothMode(const void* source);
  bool IsLimitingEnabled() const { return isLimitingEnabled; }
  void SetLimitingEnabled(bool enabled);
  void SetFramerate(int newSmoothFramerate, int newLowFramerate);
  int GetFramerate() const { return smoothFramerate; }

 private:
  void Store();
  void Evaluate();

  FrameLoop& loop;
  Preferences& preferences;
  int smoothFramerate;
  int lowFramerate;
  int baseSmoothFramerate;
  int baseLowFramerate;
  bool isLimitingEnabled = false;
  std::set<const void*> smoothSources;
};

struct FrameRateAnalyticsEvent : Kestro::AnalyticsEventOf<FrameRateAnalyticsEvent> {
  static constexpr const char* Name = "FrameRate";

  float AverageFps = 0;
  float MedianFps = 0;
  float MinFps = 0;
  bool IsLimitingEnabled = false;
  std::int32_t TargetFrameRate = 0;
  std::int32_t LowMemoryWarnings = 0;
  std::int64_t IntervalCount = 0;
  float IntervalLength = 0;
  std::int32_t SystemMemorySize = 0;
  std::string Resolution;
  std::int32_t QualityLevel = 0;

  std::optional<Kestro::InternalAnalyticsEvent> ToInternalEvent() const override;
};
BOOST_DESCRIBE_STRUCT(FrameRateAnalyticsEvent, (Kestro::AAnalyticsEvent),
                      (AverageFps, MedianFps, MinFps, IsLimitingEnabled, TargetFrameRate, LowMemoryWarnings,
                       IntervalCount, IntervalLength, SystemMemorySize, Resolution, QualityLevel))

// What the event tells of the device.
struct FrameRateDevice {
  std::int32_t SystemMemorySize = 0;
  std::string Resolution;
  std::int32_t QualityLevel = 0;
};

class FrameRateAnalyticsManager {
 public:
  static constexpr std::size_t MaxSampleCountPerInterval = 4500;

  // `intervals` are seconds; the last repeats for ever. It needs one at least.
  FrameRateAnalyticsManager(FrameLoop& loop, Kestro::IAnalyticsService* analytics, const FramerateManager& framerate,
                            std::vector<float> intervals, std::function<FrameRateDevice()> device = {});

  void EnableCollection(bool collect) { isCollecting = collect; }
  void OnLowMemory();
  // The median of each finished interval.
  Event<float> OnSampleCollected;

 private:
  void Reset();
  int SampleFrequency() const;
  void OnFrame(const FrameTime& time);
  void Send();
  void Advance();

  FrameLoop& loop;
  Kestro::IAnalyticsService* analytics;
  const FramerateManager& framerate;
  std::vector<float> intervals;
  std::function<FrameRateDevice()> device;
  std::size_t currentIntervalIndex = 0;
  std::int64_t currentIntervalCount = 0;
  float currentIntervalTimer = 0;
  int currentIntervalLowMemoryWarnings = 0;
  std::vector<float> fpsSamples;
  std::vector<float> fpsSubSamples;
  int currentSampleIndex = 0;
  int currentSampleFrequency = 1;
  float minFps = 0;
  bool isCollecting = false;
  Subscription updating;
};

}  // namespace Tavrin

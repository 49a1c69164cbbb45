#include "framework/host/frame_rate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace Tavrin {

FramerateManager::FramerateManager(FrameLoop& frameLoop, Preferences& store, int smooth, int low)
    : loop(frameLoop),
      preferences(store),
      smoothFramerate(smooth),
      lowFramerate(low),
      baseSmoothFramerate(smooth),
      baseLowFramerate(low) {}

void FramerateManager::Initialize() {
  baseSmoothFramerate = smoothFramerate;
  baseLowFramerate = lowFramerate;
  smoothSources.clear();
  const auto rate = preferences.HasKey(FramerateKey) ? preferences.GetInt(FramerateKey) : smoothFramerate;
  isLimitingEnabled = preferences.HasKey(LimitingKey) && preferences.GetInt(LimitingKey) == 1;
  smoothFramerate = rate;
  lowFramerate = rate;
  Store();
  if (!isLimitingEnabled) {
    smoothFramerate = baseSmoothFramerate;
    lowFramerate = baseLowFramerate;
  }
}

void FramerateManager::Store() {
  preferences.SetInt(FramerateKey, smoothFramerate);
  preferences.SetInt(LimitingKey, isLimitingEnabled ? 1 : 0);
  preferences.Save();
}

void FramerateManager::SetLimitingEnabled(bool enabled) {
  isLimitingEnabled = enabled;
  if (!enabled) {
    smoothFramerate = baseSmoothFramerate;
    lowFramerate = baseLowFramerate;
  }
  Store();
}

void FramerateManager::SetFramerate(int newSmoothFramerate, int newLowFramerate) {
  smoothFramerate = newSmoothFramerate;
  lowFramerate = newLowFramerate;
  Store();
}

void FramerateManager::RequestSmoothMode(const void* source) {
  smoothSources.insert(source);
  Evaluate();
}

void FramerateManager::ReleaseSmoothMode(const void* source) {
  smoothSources.erase(source);
  Evaluate();
}

void FramerateManager::Evaluate() {
  const auto wanted = smoothSources.empty() ? lowFramerate : smoothFramerate;
  if (loop.TargetFrameRate() != wanted) {
    loop.SetTargetFrameRate(wanted);
  }
}

std::optional<Kestro::InternalAnalyticsEvent> FrameRateAnalyticsEvent::ToInternalEvent() const {
  const auto nearest = [](float value) { return static_cast<std::int64_t>(std::nearbyint(value)); };
  return Kestro::InternalAnalyticsEvent{.Category = "Lumex",
                                        .Subcategory = "FrameRate",
                                        .Action = Name,
                                        .V1 = nearest(AverageFps),
                                        .V2 = nearest(MedianFps),
                                        .V3 = nearest(MinFps),
                                        .V4 = LowMemoryWarnings,
                                        .S1 = Resolution,
                                        .S4 = SessionId};
}

FrameRateAnalyticsManager::FrameRateAnalyticsManager(FrameLoop& frameLoop, Kestro::IAnalyticsService* service,
                                                     const FramerateManager& rates, std::vector<float> lengths,
                                                     std::function<FrameRateDevice()> deviceInfo)
    : loop(frameLoop),
      analytics(service),
      framerate(rates),
      intervals(std::move(lengths)),
      device(std::move(deviceInfo)) {
  if (intervals.empty()) {
    throw std::invalid_argument("The frame rate's measurement needs one interval at least");
  }
  Reset();
  updating = loop.Updating.Subscribe([this](const FrameTime& time) { OnFrame(time); });
}

void FrameRateAnalyticsManager::Reset() {
  currentIntervalIndex = 0;
  currentIntervalCount = 0;
  currentIntervalTimer = 0;
  currentIntervalLowMemoryWarnings = 0;
  fpsSamples.clear();
  fpsSubSamples.clear();
  currentSampleIndex = 0;
  minFps = std::numeric_limits<float>::max();
  currentSampleFrequency = SampleFrequency();
}

int FrameRateAnalyticsManager::SampleFrequency() const {
  const auto length = static_cast<int>(std::ceil(intervals[currentIntervalIndex]));
  return static_cast<int>(
      std::ceil(static_cast<float>(framerate.GetFramerate() * length) / static_cast<float>(MaxSampleCountPerInterval)));
}

void FrameRateAnalyticsManager::OnLowMemory() {
  if (isCollecting) {
    ++currentIntervalLowMemoryWarnings;
  }
}

void FrameRateAnalyticsManager::OnFrame(const FrameTime& time) {
  if (!isCollecting || time.DeltaTime <= 0) {
    return;
  }
  const float fps = 1 / time.DeltaTime;
  if (fpsSamples.size() < MaxSampleCountPerInterval) {
    if (currentSampleFrequency > 1) {
      fpsSubSamples.push_back(fps);
      if (++currentSampleIndex >= currentSampleFrequency) {
        fpsSamples.push_back(std::accumulate(fpsSubSamples.begin(), fpsSubSamples.end(), 0.0f) /
                             static_cast<float>(fpsSubSamples.size()));
        fpsSubSamples.clear();
        currentSampleIndex = 0;
      }
    } else {
      fpsSamples.push_back(fps);
    }
  }
  minFps = std::min(minFps, fps);
  currentIntervalTimer += time.DeltaTime;
  if (currentIntervalTimer > intervals[currentIntervalIndex]) {
    Send();
    Advance();
  }
}

void FrameRateAnalyticsManager::Send() {
  if (fpsSamples.empty()) {
    return;
  }
  std::sort(fpsSamples.begin(), fpsSamples.end());
  const auto median = fpsSamples[fpsSamples.size() / 2];
  if (analytics) {
    auto event = std::make_shared<FrameRateAnalyticsEvent>();
    event->AverageFps =
        std::accumulate(fpsSamples.begin(), fpsSamples.end(), 0.0f) / static_cast<float>(fpsSamples.size());
    event->MedianFps = median;
    event->MinFps = minFps;
    event->IsLimitingEnabled = framerate.IsLimitingEnabled();
    event->TargetFrameRate = loop.TargetFrameRate();
    event->LowMemoryWarnings = currentIntervalLowMemoryWarnings;
    event->IntervalCount = currentIntervalCount;
    event->IntervalLength = intervals[currentIntervalIndex];
    if (device) {
      const auto info = device();
      event->SystemMemorySize = info.SystemMemorySize;
      event->Resolution = info.Resolution;
      event->QualityLevel = info.QualityLevel;
    }
    analytics->SendEvent(std::move(event));
  }
  OnSampleCollected.Raise(median);
}

void FrameRateAnalyticsManager::Advance() {
  currentIntervalTimer -= intervals[currentIntervalIndex];
  currentIntervalIndex = std::min(currentIntervalIndex + 1, intervals.size() - 1);
  currentIntervalLowMemoryWarnings = 0;
  ++currentIntervalCount;
  fpsSamples.clear();
  fpsSubSamples.clear();
  currentSampleIndex = 0;
  currentSampleFrequency = SampleFrequency();
  minFps = std::numeric_limits<float>::max();
}

}  // namespace Tavrin

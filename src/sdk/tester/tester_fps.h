// The testers' frame-rate counter: every frame's time in a fixed ring, and a small graph painted from it pixel by
// pixel, one column a frame, with stripes, guide rows and marker columns, under two lines of statistics. It measures
// from the start whether or not the graph shows; the overlay draws the graph over the game while it is shown.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <boost/describe.hpp>

#include "engine/scene/frame_loop.h"
#include "engine/ui/pixel_pictures.h"
#include "sdk/core/core_service.h"
#include "sdk/tester/tester_gui.h"

namespace Ombrel {

// A ring of a fixed number of slots; position 0 is the oldest value held.
template <typename T>
class Buffer {
 public:
  explicit Buffer(std::int32_t length) : buffer(static_cast<std::size_t>(std::max(length, 1))) {}

  void Add(T value) {
    buffer[writeIndex] = value;
    lastAddedValue = value;
    writeIndex = (writeIndex + 1) % buffer.size();
    ++totalSamples;
  }
  const T& operator[](std::size_t position) const {
    const auto slot = totalSamples > buffer.size() ? (position + writeIndex) % buffer.size() : position % buffer.size();
    return buffer[slot];
  }
  std::size_t Count() const { return std::min(totalSamples, buffer.size()); }
  std::size_t Length() const { return buffer.size(); }
  void Clear() {
    writeIndex = 0;
    totalSamples = 0;
    std::fill(buffer.begin(), buffer.end(), T{});
  }
  const T& LastAddedValue() const { return lastAddedValue; }

 private:
  std::vector<T> buffer;
  std::size_t writeIndex = 0;
  std::size_t totalSamples = 0;
  T lastAddedValue{};
};

class FrameTimeBuffer : public Buffer<float> {
 public:
  // A marker among the frame times.
  static constexpr float Marker = -1;

  using Buffer::Buffer;

  void Add(float value) {
    Buffer::Add(value);
    if (value != Marker) {
      lastFrameTime = value;
    }
  }
  // The last frame time added, never a marker.
  float LastFrameTime() const { return lastFrameTime; }
  // The smallest and largest positive times held; 2^31 and -2^31 when there is none.
  std::pair<float, float> GetMinMaxFromRange() const;

 private:
  float lastFrameTime = 0;
};

// The graph's pixels and statistics over a ring of frame times.
class FpsGraphDisplayer {
 public:
  static constexpr float MaxFrameTime = 0.1F;
  static constexpr float MinFrameTime = 1.0F / 90;

  // Raises a sample count below 16 and a height below 3 to them, with a warning.
  FpsGraphDisplayer(FPSCounterSettings settings, const FrameTimeBuffer& buffer);

  float Opacity() const { return settings.opacity; }
  void SetOpacity(float opacity);

  // Where the graph stands, in fractions of the screen, y from the top; either end may be the smaller.
  float xStart = 0;
  float xEnd = 0;
  float yStart = 0;
  float yEnd = 0;
  // The rectangle on a screen of that size, y from the top.
  TesterRect CurrentRect(float screenWidth, float screenHeight) const;

  // Paints again when `textureRefreshInterval` has passed since the last paint; true when it did.
  bool RedrawTexture(float unscaledNow);

  int Width() const { return settings.sampleCount; }
  int Height() const { return settings.textureHeight; }
  const std::vector<Tavrin::Pixel>& Pixels() const { return pixels; }
  const std::vector<Tavrin::Pixel>& Background() const { return background; }
  const std::string& Stats(std::size_t line) const { return stats[line]; }
  float AverageTime() const { return averageTime; }

 private:
  void PrepareTexture();
  void UpdateStats();

  FPSCounterSettings settings;
  const FrameTimeBuffer& buffer;
  std::vector<Tavrin::Pixel> background;
  std::vector<Tavrin::Pixel> pixels;
  Tavrin::Pixel plotColor;
  Tavrin::Pixel markerColor;
  float timeToPixelRatio = 0;
  float averageTime = 0;
  std::optional<float> lastRefresh;
  std::string stats[2];
};

// "12ms" and "33.3 FPS", or "NaN" for none.
std::string FrameMilliseconds(float seconds);
std::string FramesPerSecond(float seconds);

class FpsCounterService final : public CoreService {
 public:
  static constexpr std::string_view ClassName = "Ombrel.TesterGUI.FpsCounter.FpsCounterService";

  // Measures on the loop's frames; none measures nothing.
  explicit FpsCounterService(Tavrin::FrameLoop* loop, Tavrin::Preferences& preferences);
  ~FpsCounterService() override;

  void SetVisbile(bool visible);
  void Show() { SetVisbile(true); }
  void Hide() { SetVisbile(false); }
  bool IsVisible() const { return visible; }
  void StartMeasurements();
  void StopMeasurements();
  void PlaceFPSMarker(const std::string& description);
  void Reset() { samples.Clear(); }
  // One frame's measurement, with the frame's real seconds and the real time since the start.
  void OnFrame(float unscaledDelta, float unscaledNow);

  FpsGraphDisplayer& Displayer() { return *displayer; }
  Tavrin::FrameLoop* Loop() const { return loop; }
  Tavrin::Preferences& Preferences() const { return preferences; }
  const FrameTimeBuffer& Samples() const { return samples; }
  // Raised after each paint, for the overlay to show the new pixels.
  Tavrin::Event<> Painted;

 protected:
  void OnInitialize() override;
  void OnDeinitialize() override;

 private:
  Tavrin::FrameLoop* loop;
  Tavrin::Preferences& preferences;
  FPSCounterSettings settings;
  FrameTimeBuffer samples{settings.sampleCount};
  std::optional<FpsGraphDisplayer> displayer;
  bool visible = false;
  bool measuring = false;
  Tavrin::Subscription frames;
  Tavrin::Subscription overlayShown;
};

// "FPS Counter": shows and hides the graph, sets its opacity, place and the target frame rate, and marks frames.
class FpsCounterFoldout final : public ITesterGUIFoldout {
 public:
  std::string Name() const override { return "FPS Counter"; }
  void FillContent(IElementFactory& factory) override;

  struct Build;

 private:
  std::shared_ptr<Build> build;
};

// "Time": the game's time scale and target frame rate.
void FillTime(IElementFactory& factory);

}  // namespace Ombrel

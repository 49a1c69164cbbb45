/*
 * Feeds each measured frame's duration into a ring, paints that ring as a bar graph with text
 * statistics, and builds the controls that place the graph and steer the frame loop. The service
 * owns both the ring and the displayer; the displayer only reads the ring by reference, so a
 * sample is added first and drawn after. Frames come from a subscription to the frame host, and
 * painting waits for the refresh interval and for the graph to be shown. Initialization must come
 * first, as it creates the displayer that the controls write to.
 */
#include "sdk/tester/tester_fps.h"

#include <cmath>

#include <fmt/format.h>

#include "sdk/core/core.h"
#include "sdk/core/frame_host.h"
#include "sdk/core/log.h"

namespace Ombrel {

namespace {

using Tavrin::Pixel;

constexpr float NoTime = 2147483648.0F;

// Scales only the alpha and drops the fraction: 153 at opacity 0.6 gives 91.8, stored as 91.
// Opacity has to stay within 0 to 1, since a product of 256 or more does not fit the byte.
Pixel Faded(const TesterColor32& color, float opacity) {
  return {color.r, color.g, color.b, static_cast<std::uint8_t>(std::trunc(opacity * color.a))};
}

// Halves to the even neighbour, as the statistics round.
double RoundEven(double value) {
  return std::nearbyint(value);
}

}  // namespace

std::pair<float, float> FrameTimeBuffer::GetMinMaxFromRange() const {
  float lowest = NoTime;
  float highest = -NoTime;
  // Walks every slot, filled or not: an unused slot holds 0 and a marker -1, so the test for a
  // positive value leaves both out.
  for (std::size_t position = 0; position < Length(); ++position) {
    const float value = (*this)[position];
    if (value > 0) {
      lowest = std::min(lowest, value);
      highest = std::max(highest, value);
    }
  }
  return {lowest, highest};
}

std::string FrameMilliseconds(float seconds) {
  if (seconds == 0) {
    return "NaN";
  }
  return fmt::format("{}ms", static_cast<std::int64_t>(std::ceil(static_cast<double>(seconds) * 1000)));
}

// Keeps one decimal by rounding in tenths: 0.03 s gives 10 / 0.03 = 333.3, rounded to 333 and
// shown as "33.3 FPS". The test for 0 keeps the division from giving infinity.
std::string FramesPerSecond(float seconds) {
  if (seconds == 0) {
    return "NaN";
  }
  return fmt::format("{} FPS", RoundEven(10.0 / static_cast<double>(seconds)) / 10);
}

// Both minimums must hold before PrepareTexture runs: below 16 columns its stripe step, width /
// 16, would be 0 and its loop would never advance. The ring is kept by reference and must outlive
// the displayer.
FpsGraphDisplayer::FpsGraphDisplayer(FPSCounterSettings given, const FrameTimeBuffer& buffer)
    : settings(std::move(given)), buffer(buffer) {
  if (settings.sampleCount < 16) {
    Log::WarningFormat("[TesterGUI] sampleCount {} is below 16; 16 it is.", settings.sampleCount);
    settings.sampleCount = 16;
  }
  if (settings.textureHeight < 3) {
    Log::WarningFormat("[TesterGUI] textureHeight {} is below 3; 3 it is.", settings.textureHeight);
    settings.textureHeight = 3;
  }
  const auto& rect = settings.initialRectNormalized;
  xStart = rect.x;
  xEnd = rect.x + rect.width;
  yStart = rect.y;
  yEnd = rect.y + rect.height;
  PrepareTexture();
}

// Rebuilding the background also wipes the bars from `pixels`; they return with the next
// RedrawTexture that paints.
void FpsGraphDisplayer::SetOpacity(float opacity) {
  settings.opacity = opacity;
  PrepareTexture();
}

// The smaller end becomes the origin, so swapped ends still give a positive size: xStart 0.98 and
// xEnd 0.02 on a width of 1000 give x 20 and width 960.
TesterRect FpsGraphDisplayer::CurrentRect(float screenWidth, float screenHeight) const {
  return {std::min(xStart, xEnd) * screenWidth, std::min(yStart, yEnd) * screenHeight,
          std::abs(xEnd - xStart) * screenWidth, std::abs(yEnd - yStart) * screenHeight};
}

void FpsGraphDisplayer::PrepareTexture() {
  const int width = settings.sampleCount;
  const int height = settings.textureHeight;
  const auto at = [width](int column, int row) { return static_cast<std::size_t>(column + row * width); };
  timeToPixelRatio = static_cast<float>(height) / MaxFrameTime;
  plotColor = Faded(settings.plotColor, settings.opacity);
  markerColor = Faded(settings.markerColor, settings.opacity);
  background.assign(static_cast<std::size_t>(width * height), Faded(settings.bgColor, settings.opacity));
  // With 240 columns the step is 15, and each stripe is a single column wide.
  const int stripe = width / 16;
  const Pixel alternate = Faded(settings.bgColorAlt, settings.opacity);
  for (int column = 0; column < width; column += stripe) {
    for (int row = 0; row < height; ++row) {
      background[at(column, row)] = alternate;
    }
  }
  for (int row = 0; row < height; ++row) {
    background[at(width - 2, row)] = Pixel{128, 128, 128, 128};
  }
  const Pixel guide = Faded(settings.guidesColor, settings.opacity);
  // Guides are drawn last and so overwrite the stripes and the grey column where they cross. At
  // height 40 they lie in rows 12 and 24; a frame of 1/30 s fills rows 0 to 11 and just reaches
  // the first.
  for (const int row : {static_cast<int>(std::floor(height * 0.3)), static_cast<int>(std::floor(height * 0.6))}) {
    for (int column = 0; column < width; ++column) {
      background[at(column, row)] = guide;
    }
  }
  pixels = background;
}

void FpsGraphDisplayer::UpdateStats() {
  // The last frame time, never a marker: a marker's -1 would read as a negative time and drag the average.
  const float last = buffer.LastFrameTime();
  // The newest time weighs a tenth: an average of 0.020 and a last time of 0.030 give 0.021. An
  // average of 0 means none yet, so the first time counts in full. This runs once a paint, not
  // once a frame, so times between paints do not enter the average.
  averageTime = last * 0.1F + (averageTime == 0 ? last : averageTime) * 0.9F;
  const auto [lowest, highest] = buffer.GetMinMaxFromRange();
  // The longest frame time is the lowest frame rate, hence `highest` under "Low" and `lowest`
  // under "High".
  stats[0] = "Low: " + FrameMilliseconds(highest) + "/" + FramesPerSecond(highest) +
             " High: " + FrameMilliseconds(lowest) + "/" + FramesPerSecond(lowest);
  stats[1] = "Current average  " + FramesPerSecond(averageTime) + " last time " + FrameMilliseconds(last) + " ";
}

bool FpsGraphDisplayer::RedrawTexture(float unscaledNow) {
  // `lastRefresh` is empty until the first paint, so the first call paints whatever the clock
  // says.
  if (lastRefresh && unscaledNow - *lastRefresh < settings.textureRefreshInterval) {
    return false;
  }
  UpdateStats();
  pixels = background;
  const int width = settings.sampleCount;
  const int height = settings.textureHeight;
  for (int column = 0; column < width && static_cast<std::size_t>(column) < buffer.Length(); ++column) {
    const float value = buffer[static_cast<std::size_t>(column)];
    int rows = 0;
    Pixel colour = plotColor;
    if (value == FrameTimeBuffer::Marker) {
      rows = height - 1;
      colour = markerColor;
    } else {
      // Bars start at 1/90 s with 3 rows. At height 40 the ratio is 400 pixels a second, so 1/60 s
      // gives ceil(2.2) + 3 = 6 rows. The cap of height - 3 keeps long frames inside the texture.
      // An unused slot's 0 gives -4 + 3 = -1 at that height, and the loop below paints nothing.
      rows = std::min(static_cast<int>(std::ceil((value - MinFrameTime) * timeToPixelRatio)), height - 3) + 3;
    }
    for (int row = 0; row < rows; ++row) {
      pixels[static_cast<std::size_t>(column + row * width)] = colour;
    }
  }
  lastRefresh = unscaledNow;
  return true;
}

FpsCounterService::FpsCounterService(Tavrin::FrameLoop* loop, Tavrin::Preferences& preferences)
    : loop(loop), preferences(preferences) {}

FpsCounterService::~FpsCounterService() = default;

void FpsCounterService::OnInitialize() {
  settings = TesterConfig()->fpsCounterSettings;
  // Uses the same minimum of 16 that the displayer applies to its width, so each column has one
  // slot. The ring gets its size before the displayer, which refers to this member, is built on
  // it.
  samples = FrameTimeBuffer(std::max(settings.sampleCount, 16));
  displayer.emplace(settings, samples);
  if (settings.captureInTheBackground) {
    StartMeasurements();
  } else if (const auto overlay = Core::GetService<ITesterGUIService>()) {
    // Without background capture, measuring waits until the overlay is shown; hiding the overlay
    // again does not stop it.
    overlayShown = overlay->OnVisibilityChanged.Subscribe([this](bool shown) {
      if (shown) {
        StartMeasurements();
      }
    });
  }
}

void FpsCounterService::OnDeinitialize() {
  StopMeasurements();
  overlayShown.Reset();
}

void FpsCounterService::StartMeasurements() {
  // Initialization, the overlay and SetVisbile can all ask for measuring; the flag keeps a second
  // call from subscribing again.
  if (measuring) {
    return;
  }
  measuring = true;
  if (const auto host = Core::FrameHost(); host && loop != nullptr) {
    frames = host->Update.Subscribe([this] {
      const auto& time = loop->Time();
      OnFrame(time.UnscaledDeltaTime, static_cast<float>(time.RealTime));
    });
  }
}

void FpsCounterService::StopMeasurements() {
  measuring = false;
  frames.Reset();
}

void FpsCounterService::OnFrame(float unscaledDelta, float unscaledNow) {
  // Samples are added even while the graph is hidden, so a newly shown graph starts with the
  // history already held.
  samples.Add(unscaledDelta);
  if (visible && displayer && displayer->RedrawTexture(unscaledNow)) {
    Painted.Raise();
  }
}

void FpsCounterService::SetVisbile(bool shown) {
  if (shown == visible || !displayer) {
    return;
  }
  if (shown) {
    // Parameters made anew read the store at each showing, and so pick up what the foldout's
    // sliders saved through their own FloatParam objects.
    displayer->xStart = FloatParam(preferences, "fpsXStart", 0.02F).Value();
    displayer->xEnd = FloatParam(preferences, "fpsXEnd", 0.98F).Value();
    displayer->yStart = FloatParam(preferences, "fpsYStart", 0.86F).Value();
    displayer->yEnd = FloatParam(preferences, "fpsYEnd", 0.95F).Value();
  }
  visible = shown;
  if (shown) {
    StartMeasurements();
  }
}

void FpsCounterService::PlaceFPSMarker(const std::string& /*description*/) {
  // The marker takes a slot of its own, so in a full ring it pushes out the oldest value.
  samples.Add(FrameTimeBuffer::Marker);
}

// State that the foldout's callbacks share. They hold it by raw pointer and do not keep it alive,
// so they may run only while the foldout's `build` still owns this object.
struct FpsCounterFoldout::Build {
  TesterElementPtr show, hide, frameRate;
  TesterElementPtr x0, x1, y0, y1;
  std::unique_ptr<FloatParam> opacity, xStart, xEnd, yStart, yEnd;
};

void FpsCounterFoldout::FillContent(IElementFactory& factory) {
  const auto service = Core::GetService<FpsCounterService>();
  if (!service) {
    throw std::runtime_error("no frame-rate counter");
  }
  auto& preferences = service->Preferences();
  build = std::make_shared<Build>();
  Build* built = build.get();
  built->show = AddButton(factory, "Show Fps Counter", [built] {
    if (const auto counter = Core::GetService<FpsCounterService>()) {
      counter->SetVisbile(true);
    }
    built->show->SetEnabled(false);
    built->hide->SetEnabled(true);
  });
  built->hide = AddButton(factory, "Hide Fps Counter", [built] {
    if (const auto counter = Core::GetService<FpsCounterService>()) {
      counter->SetVisbile(false);
    }
    built->show->SetEnabled(true);
    built->hide->SetEnabled(false);
  });
  built->hide->SetEnabled(false);
  built->opacity = std::make_unique<FloatParam>(preferences, "fpsOpacity", 0.8F);
  AddSlider(factory, "Opacity", 0.2F, 1, built->opacity->Value(), [built](float value) {
    built->opacity->SetValue(value);
    if (const auto counter = Core::GetService<FpsCounterService>()) {
      counter->Displayer().SetOpacity(value);
    }
  });

  auto positions = factory.GetFactory(AddSubFoldout(factory, "Positioning"));
  const auto position = [&](const char* caption, const char* key, float fallback, std::unique_ptr<FloatParam>& param,
                            float FpsGraphDisplayer::* coordinate) {
    param = std::make_unique<FloatParam>(preferences, key, fallback);
    // Captures the parameter's address and the member pointer by value, because the callback runs
    // after `position` and its references are gone.
    return AddSlider(*positions, caption, 0, 1, param->Value(), [stored = param.get(), coordinate](float value) {
      stored->SetValue(value);
      if (const auto counter = Core::GetService<FpsCounterService>()) {
        counter->Displayer().*coordinate = value;
      }
    });
  };
  built->x0 = position("X Start", "fpsXStart", 0.025F, built->xStart, &FpsGraphDisplayer::xStart);
  built->x1 = position("X End", "fpsXEnd", 0.98F, built->xEnd, &FpsGraphDisplayer::xEnd);
  built->y0 = position("Y Start", "fpsYStart", 0.01F, built->yStart, &FpsGraphDisplayer::yStart);
  built->y1 = position("Y End", "fpsYEnd", 0.12F, built->yEnd, &FpsGraphDisplayer::yEnd);
  auto& displayer = service->Displayer();
  displayer.xStart = built->xStart->Value();
  displayer.xEnd = built->xEnd->Value();
  displayer.yStart = built->yStart->Value();
  displayer.yEnd = built->yEnd->Value();
  // A preset moves each slider as a drag would, which stores it.
  const auto place = [built](float x0, float x1, float y0, float y1) {
    const std::pair<FloatParam*, float FpsGraphDisplayer::*> targets[] = {
        {built->xStart.get(), &FpsGraphDisplayer::xStart},
        {built->xEnd.get(), &FpsGraphDisplayer::xEnd},
        {built->yStart.get(), &FpsGraphDisplayer::yStart},
        {built->yEnd.get(), &FpsGraphDisplayer::yEnd}};
    const TesterElementPtr sliders[] = {built->x0, built->x1, built->y0, built->y1};
    const float values[] = {x0, x1, y0, y1};
    // The arrays line up by index. Parameter and displayer are also set directly, so the result
    // does not depend on the slider calling back; if it did, PrefsParam::SetValue finds the value
    // equal and writes nothing more.
    for (int index = 0; index < 4; ++index) {
      sliders[index]->SetValue(values[index]);
      targets[index].first->SetValue(values[index]);
      if (const auto counter = Core::GetService<FpsCounterService>()) {
        counter->Displayer().*targets[index].second = values[index];
      }
    }
  };
  AddButton(*positions, "Position on top", [place] { place(0.025F, 0.98F, 0.01F, 0.12F); });
  AddButton(*positions, "Position on Bottom", [place] { place(0.02F, 0.98F, 0.86F, 0.95F); });

  built->frameRate = AddSlider(factory, "Target Frame Rate", 5, 60, 60, [](float value) {
    const auto counter = Core::GetService<FpsCounterService>();
    if (!counter || counter->Loop() == nullptr) {
      return;
    }
    // The cast drops the fraction, so 29.7 asks for 29; the status shows the rate read back from
    // the loop.
    counter->Loop()->SetTargetFrameRate(static_cast<int>(value));
    if (const auto overlay = FindTesterGUIService()) {
      overlay->DisplayStatus(fmt::format("Set target frame rate = {} ", counter->Loop()->TargetFrameRate()));
    }
  });
  AddButton(factory, "Place marker", [] {
    if (const auto counter = Core::GetService<FpsCounterService>()) {
      counter->PlaceFPSMarker("");
    }
  });
}

void FillTime(IElementFactory& factory) {
  const auto counter = Core::GetService<FpsCounterService>();
  Tavrin::FrameLoop* loop = counter ? counter->Loop() : nullptr;
  // Without the service or its loop the section stays empty, as each control below works on the
  // loop.
  if (loop == nullptr) {
    return;
  }
  auto scaleLabel = AddLabel(factory, "Time scale:");
  auto scale = AddSlider(factory, "Time Scale:", 0, 2, loop->Time().TimeScale, [loop, scaleLabel](float value) {
    loop->SetTimeScale(value);
    scaleLabel->SetText(fmt::format("Time scale: {}", loop->Time().TimeScale));
  });
  auto rateLabel = AddLabel(factory, "Target Frame Rate");
  AddSlider(factory, "Target Frame Rate", 5, 60, 60, [loop, rateLabel](float value) {
    loop->SetTargetFrameRate(static_cast<int>(value));
    rateLabel->SetText(fmt::format("Target Frame Rate ={}", loop->TargetFrameRate()));
    if (const auto overlay = FindTesterGUIService()) {
      overlay->DisplayStatus(fmt::format("Set target frame rate = {} ", loop->TargetFrameRate()));
    }
  });
  const std::pair<const char*, float> presets[] = {
      {"Freeze time", 0}, {"Normal time", 1}, {"Time Scale=0.25", 0.25F}, {"Time Scale=2", 2}, {"Time Scale=4", 4}};
  for (const auto& [caption, value] : presets) {
    AddButton(factory, caption, [loop, scale, value] {
      scale->SetValue(value);
      // The slider ends at 2 but one preset is 4, so the loop is set directly. It comes after the
      // slider, so that the preset's value stands whatever the slider's callback set.
      loop->SetTimeScale(value);
    });
  }
}

}  // namespace Ombrel

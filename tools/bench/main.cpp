// The benchmarks, and the empty 3D window that the game is measured against in the same run, so that the machine's
// load weighs on both alike. Run with --empty-window, the program opens a window over an empty world, says so on
// standard error once its first frame is drawn, and leaves. With --empty-window-frames N it then draws N frames at
// the lowest quality, the camera moved a little each time so that every one is drawn whole, and tells the median
// frame's real time in milliseconds.
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/camera/projection.h"
#include "engine/qt/quick_host.h"

namespace {

constexpr auto Frame = Tavrin::TimeSpan::FromSeconds(1.0 / 60);

int ShowEmptyWindow(int frames) {
  Tavrin::FrameLoop loop;
  Tavrin::AssetCatalog catalog;
  Tavrin::BehaviourTypes behaviours;
  Tavrin::QuickHost host(loop, catalog, behaviours, Tavrin::HostOptions{.Shown = Tavrin::Display::Window});
  while (host.FramesDrawn() == 0) {
    host.Step(Frame);
  }
  std::fputs("The first frame is drawn\n", stderr);
  std::fflush(stderr);
  if (frames <= 0) {
    return 0;
  }
  host.World().SetQuality(Tavrin::QualityLevel::Low);
  std::vector<double> milliseconds;
  for (int frame = 0; frame < frames; ++frame) {
    Tavrin::CameraView view;
    view.Placement = Tavrin::Pose::Facing({0, 100 + static_cast<float>(frame % 2), -100}, {0, -1, 1});
    host.World().SetCamera(view);
    const auto started = std::chrono::steady_clock::now();
    host.Step(Frame);
    milliseconds.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
  }
  std::ranges::sort(milliseconds);
  std::fprintf(stderr, "The median frame took %.3f ms\n", milliseconds[milliseconds.size() / 2]);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--empty-window") {
    return ShowEmptyWindow(0);
  }
  if (argc == 3 && std::string_view(argv[1]) == "--empty-window-frames") {
    const std::string_view count(argv[2]);
    int frames = 0;
    if (std::from_chars(count.data(), count.data() + count.size(), frames).ec != std::errc() || frames <= 0) {
      std::fputs("--empty-window-frames takes a number of frames\n", stderr);
      return 2;
    }
    return ShowEmptyWindow(frames);
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

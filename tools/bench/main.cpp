// The benchmarks, and the empty 3D window that the start-up benchmark measures the game against: run with
// --empty-window, the program opens a window over an empty world, says so on standard error once its first frame is
// drawn, and leaves.
#include <cstdio>
#include <string_view>

#include <benchmark/benchmark.h>

#include "engine/qt/quick_host.h"

namespace {

int ShowEmptyWindow() {
  Tavrin::FrameLoop loop;
  Tavrin::AssetCatalog catalog;
  Tavrin::BehaviourTypes behaviours;
  Tavrin::QuickHost host(loop, catalog, behaviours, Tavrin::HostOptions{.Shown = Tavrin::Display::Window});
  while (host.FramesDrawn() == 0) {
    host.Step(Tavrin::TimeSpan::FromSeconds(1.0 / 60));
  }
  std::fputs("The first frame is drawn\n", stderr);
  std::fflush(stderr);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string_view(argv[1]) == "--empty-window") {
    return ShowEmptyWindow();
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
    return 1;
  }
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// Twelve trains running on the fullest map's own rails, through its crossroads, with the map camera in the frame: the
// game code of a frame on the map, drawing aside. It has under a millisecond.
#include <benchmark/benchmark.h>

#include "base/paths.h"
#include "engine/camera/virtual_camera.h"
#include "engine/rail/rail_behaviours.h"
#include "engine/scene/frame_loop.h"
#include "engine/scene/scene_object.h"
#include "world/rails/crossroads.h"
#include "world/rails/map_rails.h"

namespace Tavrin::Lumex {
namespace {

constexpr int Trains = 12;
constexpr int WagonsEach = 4;

// Keeps the map's crossroads once a frame, after the trains have moved.
class CrossroadKeeper : public Behaviour {
 public:
  Crossroads* Points = nullptr;

 protected:
  void LateUpdate() override { Points->Update(); }
};

void MapFrameWithTwelveTrains(benchmark::State& state) {
  // Ohio has the most destinations and crossroads of the shipped maps.
  MapRails rails(LoadMapDescription(ContentFolder() / "world" / "ohio.json"));
  Crossroads crossroads(rails.Routes());
  FrameLoop loop;
  Scene& scene = loop.ActiveScene();

  std::vector<Route> routes;
  const auto& reached = rails.Reached();
  for (int index = 0; index < Trains; ++index) {
    const DepotRail& rail = rails.DepotRails()[static_cast<std::size_t>(index) % rails.DepotRails().size()];
    const std::string& destination = reached[1 + static_cast<std::size_t>(index) % (reached.size() - 1)];
    routes.push_back(
        JoinRoutes(*rails.Routes().RouteAt(rail.RouteIndex), *rails.Routes().RouteAt(rails.RouteTo(destination))));
  }
  for (int index = 0; index < Trains; ++index) {
    auto& object = scene.CreateObject("Train");
    auto& engine = object.AddBehaviour<LocomotiveBehaviour>();
    for (int wagon = 0; wagon < WagonsEach; ++wagon) {
      engine.Engine.AddWagon(object.CreateChild("Wagon").AddBehaviour<WagonBehaviour>().Car);
    }
    engine.Engine.AssignRoute(routes[static_cast<std::size_t>(index)], 0.1f + 0.07f * static_cast<float>(index));
    engine.Engine.AutomaticBrakes = false;
    engine.Engine.IsInitialised = true;
    engine.Engine.EnginesOn = true;
    engine.Engine.Acceleration = 1;
    engine.Engine.LineRule = [&crossroads](Locomotive& train) { return crossroads.Rule(train); };
  }
  scene.CreateObject("Crossroads").AddBehaviour<CrossroadKeeper>().Points = &crossroads;
  scene.CreateObject("MainCamera").AddBehaviour<CameraBrain>();
  scene.CreateObject("MapCamera").AddBehaviour<VirtualCamera>();

  // Past the start, so that trains are spread out, some waiting at the points.
  for (int frame = 0; frame < 600; ++frame) {
    loop.RunFrame(TimeSpan::FromMilliseconds(16));
  }
  for (auto _ : state) {
    loop.RunFrame(TimeSpan::FromMilliseconds(16));
  }
  state.counters["crossroads"] = static_cast<double>(crossroads.Checkers().size());
}
BENCHMARK(MapFrameWithTwelveTrains)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace Tavrin::Lumex
